// What the terminal is to show for one frame: a grid of glyphs in PC colours and
// the cursor, composed from the console's cells (text) or pixels (graphics).
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.hpp"

namespace console::platform::ansi {

inline constexpr int pictureRows = 25;
inline constexpr int pictureMaxColumns = 80;

struct PictureCell {
  char32_t glyph = U' ';
  std::uint8_t foreground = 7;  // PC colour 0-15
  std::uint8_t background = 0;  // PC colour 0-7
  bool blink = false;           // shown as its background-coloured blank in the off phase
  bool operator==(const PictureCell&) const = default;
};

enum class CursorShape { underline, block };

struct CellPicture {
  int width = 80;  // columns the mode needs: 40 or 80
  std::array<PictureCell, pictureMaxColumns * pictureRows> cells{};
  bool cursorVisible = false;
  int cursorRow = 1;     // 1-25
  int cursorColumn = 1;  // 1-width
  CursorShape cursorShape = CursorShape::underline;
  int border = 0;  // PC colour 0-15 of the margins beside a 40-column screen

  PictureCell& at(int row, int column) { return cells[(row - 1) * width + (column - 1)]; }
  const PictureCell& at(int row, int column) const { return cells[(row - 1) * width + (column - 1)]; }
  bool hasBlinking() const;
};

// How a graphics cell's pixels are drawn: braille dots, or half blocks where the
// font has no braille (the Linux console).
enum class PixelStyle { braille, halfBlocks };

CellPicture composePicture(const DisplayFrame& frame, PixelStyle style);

// A thin cursor shows as an underline; one covering half or more of the 8 scan
// lines of a cell as a block.
CursorShape cursorShapeFor(int startLine, int stopLine);

// The glyph for one 8 x 8 block of pixels (row-major, 0 or 1, rowStride apart).
char32_t glyphForPixels(const std::uint8_t* topLeft, int rowStride, PixelStyle style);

}  // namespace console::platform::ansi
