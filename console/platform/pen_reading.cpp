/*
 * Maps a pointer position to a character cell, then to that cell's centre in 640 x 200 pixels.
 */
#include "platform/pen_reading.hpp"

#include <algorithm>

namespace console::platform {

PenReading penReadingForCell(int row, int column, int columns) {
  const int cellWidth = 640 / (columns == 40 ? 40 : 80);
  return PenReading{true, column * cellWidth + cellWidth / 2, row * 8 + 4, row, column};
}

std::optional<PenReading> penReadingAt(double x, double y, double w, double h, int columns) {
  constexpr int rows = 25;
  if (w <= 0 || h <= 0 || x < 0 || y < 0 || x >= w || y >= h) return std::nullopt;
  const int width = columns == 40 ? 40 : 80;
  // The division can round up to the full width just inside the right edge, hence the limit to the
  // last column.
  const int column = std::min(width - 1, static_cast<int>(x * width / w));
  const int row = std::min(rows - 1, static_cast<int>(y * rows / h));
  return penReadingForCell(row, column, width);
}

}  // namespace console::platform
