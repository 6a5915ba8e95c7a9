// Printing on the graphics surface until the glyph drawing lands: cells record
// their character, pixels are cleared.
#include <algorithm>

#include "console_state.hpp"

namespace console {

void drawTextCell(ConsoleState& s, int row, int column, std::uint8_t code) {
  s.graphics.cellText[80 * (row - 1) + (column - 1)] = code;
  for (int y = 8 * (row - 1); y < 8 * row; ++y) {
    std::fill_n(s.graphics.pixels.begin() + y * surfaceWidth + 8 * (column - 1), 8, 0);
  }
}

void scrollSurface(ConsoleState& s) {
  auto& pixels = s.graphics.pixels;
  std::copy(pixels.begin() + 8 * surfaceWidth, pixels.begin() + 192 * surfaceWidth, pixels.begin());
  std::fill(pixels.begin() + 184 * surfaceWidth, pixels.begin() + 192 * surfaceWidth, 0);
  auto& text = s.graphics.cellText;
  std::copy(text.begin() + 80, text.begin() + 24 * 80, text.begin());
  std::fill(text.begin() + 23 * 80, text.begin() + 24 * 80, 32);
}

void clearSurface(ConsoleState& s) {
  std::fill(s.graphics.pixels.begin(), s.graphics.pixels.end(), 0);
  s.graphics.cellText.fill(32);
}

}  // namespace console
