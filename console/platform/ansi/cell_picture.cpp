/*
 * Turns one display frame into a grid of glyphs, colours and a cursor that a terminal can show.
 * Text frames are translated cell by cell from code and attribute bytes; graphics frames take a
 * cell's text code where there is one and otherwise reduce its 8 x 8 pixels to a single glyph.
 * Both paths fill the same row-major grid, whose row length is the picture's width, so the width
 * is settled before any cell is addressed.
 */
#include "platform/ansi/cell_picture.hpp"

#include "console/console.hpp"

namespace console::platform::ansi {

namespace {

constexpr int cellPixels = 8;
constexpr int graphicsColumns = 80;

bool anyLit(const std::uint8_t* topLeft, int rowStride, int x, int y, int w, int h) {
  for (int dy = 0; dy < h; ++dy) {
    for (int dx = 0; dx < w; ++dx) {
      if (topLeft[(y + dy) * rowStride + x + dx] != 0) return true;
    }
  }
  return false;
}

}  // namespace

bool CellPicture::hasBlinking() const {
  // Cells are packed by the current width, so a 40-column picture uses just the first 1000 entries
  // and the rest are not looked at.
  for (int i = 0; i < width * pictureRows; ++i) {
    if (cells[i].blink) return true;
  }
  return false;
}

CursorShape cursorShapeFor(int startLine, int stopLine) {
  // Scan lines beyond the 8 of a cell show nothing; a start after the stop wraps round.
  int covered = 0;
  for (int line = 0; line < cellPixels; ++line) {
    const bool in = startLine <= stopLine ? (line >= startLine && line <= stopLine)
                                          : (line >= startLine || line <= stopLine);
    covered += in ? 1 : 0;
  }
  return covered * 2 >= cellPixels ? CursorShape::block : CursorShape::underline;
}

char32_t glyphForPixels(const std::uint8_t* topLeft, int rowStride, PixelStyle style) {
  if (style == PixelStyle::halfBlocks) {
    const bool top = anyLit(topLeft, rowStride, 0, 0, 8, 4);
    const bool bottom = anyLit(topLeft, rowStride, 0, 4, 8, 4);
    if (top && bottom) return U'\u2588';
    if (top) return U'\u2580';
    if (bottom) return U'\u2584';
    return U' ';
  }
  // Braille dots 1-3 and 7 run down the left column, 4-6 and 8 down the right;
  // each dot stands for 4 x 2 pixels.
  static constexpr std::uint8_t leftBits[4] = {0x01, 0x02, 0x04, 0x40};
  static constexpr std::uint8_t rightBits[4] = {0x08, 0x10, 0x20, 0x80};
  unsigned dots = 0;
  for (int dotRow = 0; dotRow < 4; ++dotRow) {
    // One lit pixel sets the whole dot. A lone pixel at the top left gives 0x2800 + 0x01, and a
    // fully lit cell gives 0x28FF.
    if (anyLit(topLeft, rowStride, 0, dotRow * 2, 4, 2)) dots |= leftBits[dotRow];
    if (anyLit(topLeft, rowStride, 4, dotRow * 2, 4, 2)) dots |= rightBits[dotRow];
  }
  return dots == 0 ? U' ' : static_cast<char32_t>(0x2800 + dots);
}

CellPicture composePicture(const DisplayFrame& frame, PixelStyle style) {
  CellPicture picture;
  if (frame.mode == ScreenMode::graphics) {
    picture.width = graphicsColumns;
    for (int row = 1; row <= pictureRows; ++row) {
      for (int column = 1; column <= graphicsColumns; ++column) {
        PictureCell& cell = picture.at(row, column);
        // Colour 1 of the two-colour surface is white, colour 0 black.
        cell.foreground = 15;
        cell.background = 0;
        const int index = (row - 1) * graphicsColumns + (column - 1);
        // A negative entry means the cell holds no text and its pixels decide; code 0 still counts
        // as text. With neither source the glyph stays a space.
        const std::int16_t text = frame.cellText ? frame.cellText[index] : -1;
        if (text >= 0) {
          cell.glyph = unicodeForCp437(static_cast<std::uint8_t>(text));
        } else if (frame.pixels) {
          // Row 2, column 3 starts at 1 * 8 * 640 + 2 * 8 = 5136, one byte per pixel.
          const std::uint8_t* topLeft = frame.pixels + (row - 1) * cellPixels * 640 + (column - 1) * cellPixels;
          cell.glyph = glyphForPixels(topLeft, 640, style);
        }
      }
    }
  } else {
    // Any width but 40 is taken as 80, which keeps the indexes within the fixed cell array.
    picture.width = frame.width == 40 ? 40 : 80;
    for (int i = 0; i < picture.width * pictureRows; ++i) {
      const std::uint8_t code = frame.cells ? frame.cells[2 * i] : ' ';
      const std::uint8_t attribute = frame.cells ? frame.cells[2 * i + 1] : 7;
      PictureCell& cell = picture.cells[i];
      cell.glyph = unicodeForCp437(code);
      cell.foreground = attribute & 0x0F;
      // The top bit is blink, not a brighter background: attribute 0x9E gives foreground 14,
      // background 1 and blinking.
      cell.background = (attribute >> 4) & 0x07;
      cell.blink = (attribute & 0x80) != 0;
    }
  }
  picture.cursorVisible = frame.cursorVisible;
  // The cursor is held inside the grid; the column limit depends on the width chosen above, so
  // this follows both branches.
  picture.cursorRow = frame.cursorRow < 1 ? 1 : (frame.cursorRow > pictureRows ? pictureRows : frame.cursorRow);
  picture.cursorColumn =
      frame.cursorColumn < 1 ? 1 : (frame.cursorColumn > picture.width ? picture.width : frame.cursorColumn);
  picture.cursorShape = cursorShapeFor(frame.cursorStartLine, frame.cursorStopLine);
  picture.border = frame.border & 0x0F;
  return picture;
}

}  // namespace console::platform::ansi
