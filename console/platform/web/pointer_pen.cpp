/*
 * Scales a point in the shown picture to a character cell, then to that cell's centre on the 640 x
 * 200 screen.
 */
#include "platform/web/pointer_pen.hpp"

#include <algorithm>

namespace console::platform::web {

std::optional<PenReading> penReadingAt(double x, double y, double w, double h, int columns) {
  constexpr int rows = 25;
  if (w <= 0 || h <= 0 || x < 0 || y < 0 || x >= w || y >= h) return std::nullopt;
  const int width = columns == 40 ? 40 : 80;
  const int column = std::min(width - 1, static_cast<int>(x * width / w));
  const int row = std::min(rows - 1, static_cast<int>(y * rows / h));
  const int cellWidth = 640 / width;
  // In 40 columns a cell is 16 pixels wide, so column 3 reads as 3 * 16 + 8 = 56.
  return PenReading{true, column * cellWidth + cellWidth / 2, row * 8 + 4, row, column};
}

}  // namespace console::platform::web
