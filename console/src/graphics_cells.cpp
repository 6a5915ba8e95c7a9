// The graphics surface's side of printing: characters drawn as 8 x 8 glyphs
// into the text grid, the text window scrolled by pixel rows, the surface cleared.
#include <algorithm>

#include "console_state.hpp"
#include "platform/glyphs.hpp"

namespace console {

namespace {

constexpr int windowPixelRows = 8 * windowRows;  // rows 0-191; text row 25 lies below

}  // namespace

void drawTextCell(ConsoleState& s, int row, int column, std::uint8_t code) {
  GraphicsState& g = s.graphics;
  const GlyphRows& glyph = glyphRows(code);
  const int left = 8 * (column - 1);
  const int top = 8 * (row - 1);
  for (int dy = 0; dy < 8; ++dy) {
    std::uint8_t* line = g.pixels.data() + (top + dy) * surfaceWidth + left;
    for (int dx = 0; dx < 8; ++dx) line[dx] = (glyph[dy] >> (7 - dx)) & 1;
  }
  g.cellText[surfaceColumns * (row - 1) + (column - 1)] = code;
}

void scrollSurface(ConsoleState& s) {
  auto& pixels = s.graphics.pixels;
  std::copy(pixels.begin() + 8 * surfaceWidth, pixels.begin() + windowPixelRows * surfaceWidth, pixels.begin());
  std::fill(pixels.begin() + (windowPixelRows - 8) * surfaceWidth, pixels.begin() + windowPixelRows * surfaceWidth, 0);
  auto& text = s.graphics.cellText;
  std::copy(text.begin() + surfaceColumns, text.begin() + windowRows * surfaceColumns, text.begin());
  std::fill(text.begin() + (windowRows - 1) * surfaceColumns, text.begin() + windowRows * surfaceColumns, ' ');
}

void clearSurface(ConsoleState& s) {
  std::fill(s.graphics.pixels.begin(), s.graphics.pixels.end(), 0);
  s.graphics.cellText.fill(' ');
}

}  // namespace console
