// The picture the window shows: glyphs, colours, 40 columns, blink, cursor, graphics.
#include "platform/picture_painter.hpp"

#include <gtest/gtest.h>

#include "platform/glyphs.hpp"

namespace console::platform::window {
namespace {

// A text screen in memory, two bytes a cell, character then attribute, in 25 rows that start as
// spaces in attribute 0x07. The frames it hands out borrow its cells, so it must outlive them, and
// a later put shows through a frame already taken.
struct TextScreen {
  explicit TextScreen(int columns) : width(columns), cells(static_cast<std::size_t>(2 * columns * 25)) {
    for (std::size_t i = 0; i < cells.size(); i += 2) {
      cells[i] = ' ';
      cells[i + 1] = 0x07;
    }
  }
  // Row and column count from 1, and nothing checks their range. At 80 columns, put(3, 5, ...)
  // writes bytes 2 * (2 * 80 + 4) = 328 and 329.
  void put(int row, int column, std::uint8_t code, std::uint8_t attribute) {
    const std::size_t i = static_cast<std::size_t>(2 * ((row - 1) * width + column - 1));
    cells[i] = code;
    cells[i + 1] = attribute;
  }
  DisplayFrame frame() const {
    DisplayFrame f;
    f.width = width;
    f.cells = cells.data();
    return f;
  }
  int width;
  std::vector<std::uint8_t> cells;
};

std::uint32_t at(const std::vector<std::uint32_t>& picture, int x, int y) {
  return picture[static_cast<std::size_t>(y * pictureWidth + x)];
}

// Checks the glyph's 8 x 8 pixels, each pixelWidth wide, at a cell's top left.
void expectGlyph(const std::vector<std::uint32_t>& picture, int left, int top, int pixelWidth, std::uint8_t code,
                 std::uint32_t foreground, std::uint32_t background) {
  const GlyphRows& rows = glyphRows(code);
  for (int line = 0; line < 8; ++line) {
    for (int bit = 0; bit < 8; ++bit) {
      // The high bit of a row is its leftmost pixel.
      const std::uint32_t want = (rows[line] & (0x80 >> bit)) ? foreground : background;
      for (int d = 0; d < pixelWidth; ++d) {
        ASSERT_EQ(at(picture, left + bit * pixelWidth + d, top + line), want)
            << "code " << int(code) << " line " << line << " bit " << bit;
      }
    }
  }
}

// Colours are 0xAARRGGBB with full alpha. Index 6 is the odd one: its green is 0x55 although its
// red is 0xAA.
TEST(WindowPicture, PaletteIsThePcs) {
  EXPECT_EQ(pcColour(0), 0xFF000000u);
  EXPECT_EQ(pcColour(1), 0xFF0000AAu);
  EXPECT_EQ(pcColour(6), 0xFFAA5500u);  // brown, not dark yellow
  EXPECT_EQ(pcColour(7), 0xFFAAAAAAu);
  EXPECT_EQ(pcColour(8), 0xFF555555u);
  EXPECT_EQ(pcColour(14), 0xFFFFFF55u);
  EXPECT_EQ(pcColour(15), 0xFFFFFFFFu);
}

TEST(WindowPicture, TextCellsAreGlyphsInTheirColours) {
  TextScreen screen(80);
  // The attribute's low four bits pick the foreground and the next three the background, so 0x1E
  // is 14 on 1. Row 3, column 5 starts at pixel x 32, y 16.
  screen.put(3, 5, 'A', 0x1E);     // yellow on blue
  screen.put(1, 1, 0x03, 0x4F);    // a heart, white on red
  screen.put(25, 80, 0xDB, 0x02);  // a full block in the last cell
  const auto picture = composePicture(screen.frame(), true);
  expectGlyph(picture, 4 * 8, 2 * 8, 1, 'A', pcColour(14), pcColour(1));
  expectGlyph(picture, 0, 0, 1, 0x03, pcColour(15), pcColour(4));
  expectGlyph(picture, 79 * 8, 24 * 8, 1, 0xDB, pcColour(2), pcColour(0));
  EXPECT_EQ(at(picture, 639, 199), pcColour(2));
}

TEST(WindowPicture, BrightBackgroundBitBlinksInstead) {
  TextScreen screen(80);
  // Bit 7 of 0x8C means blink, not a bright background, which leaves colour 12 on colour 0. The
  // full block lights its whole cell, so one sample tells the phase.
  screen.put(2, 2, 0xDB, 0x8C);  // blinking light red on black
  screen.put(2, 3, 0xDB, 0x0C);
  const auto on = composePicture(screen.frame(), true);
  const auto off = composePicture(screen.frame(), false);
  EXPECT_TRUE(frameBlinks(screen.frame()));
  EXPECT_EQ(at(on, 8 + 3, 8 + 3), pcColour(12));
  EXPECT_EQ(at(off, 8 + 3, 8 + 3), pcColour(0));
  EXPECT_EQ(at(off, 16 + 3, 8 + 3), pcColour(12));
  EXPECT_EQ(blinkPhaseOn(0), true);
  EXPECT_EQ(blinkPhaseOn(blinkHalfPeriod), false);
  EXPECT_EQ(blinkPhaseOn(2 * blinkHalfPeriod + 1), true);
}

TEST(WindowPicture, FortyColumnsAreDoubledAcross) {
  TextScreen screen(40);
  screen.put(1, 1, 'W', 0x0F);
  // Row 5, column 40 starts at x 39 * 16 = 624, y 32: glyph pixels become two wide but stay one
  // high.
  screen.put(5, 40, 'g', 0x71);
  const auto picture = composePicture(screen.frame(), true);
  expectGlyph(picture, 0, 0, 2, 'W', pcColour(15), pcColour(0));
  expectGlyph(picture, 39 * 16, 4 * 8, 2, 'g', pcColour(1), pcColour(7));
}

TEST(WindowPicture, CursorCoversItsScanLinesInTheCellsColour) {
  TextScreen screen(80);
  // The character is a space, so what shows in colour 10 can only be the cursor.
  screen.put(4, 10, ' ', 0x1A);
  DisplayFrame frame = screen.frame();
  frame.cursorVisible = true;
  frame.cursorRow = 4;
  frame.cursorColumn = 10;
  struct Shape {
    int start, stop;
    std::vector<int> lines;
  };
  const Shape shapes[] = {{6, 7, {6, 7}}, {0, 7, {0, 1, 2, 3, 4, 5, 6, 7}}, {6, 1, {0, 1, 6, 7}}, {9, 12, {}}};
  for (const auto& shape : shapes) {
    frame.cursorStartLine = shape.start;
    frame.cursorStopLine = shape.stop;
    const auto on = composePicture(frame, true);
    const auto off = composePicture(frame, false);
    for (int line = 0; line < 8; ++line) {
      const bool lit = std::find(shape.lines.begin(), shape.lines.end(), line) != shape.lines.end();
      SCOPED_TRACE(::testing::Message() << shape.start << "-" << shape.stop << " line " << line);
      EXPECT_EQ(at(on, 9 * 8, 3 * 8 + line), lit ? pcColour(10) : pcColour(1));
      EXPECT_EQ(at(on, 9 * 8 + 7, 3 * 8 + line), lit ? pcColour(10) : pcColour(1));
      EXPECT_EQ(at(off, 9 * 8, 3 * 8 + line), pcColour(1));
    }
    EXPECT_EQ(at(on, 10 * 8, 3 * 8 + 7), pcColour(0));  // the next cell is untouched
  }
}

TEST(WindowPicture, GraphicsAreThePixelsInWhiteOnBlack) {
  std::vector<std::uint8_t> pixels(pictureWidth * pictureHeight, 0);
  std::vector<std::int16_t> cellText(80 * 25, -1);
  pixels[0] = 1;
  pixels[199 * 640 + 639] = 1;
  pixels[100 * 640 + 321] = 1;
  cellText[0] = 'A';  // already drawn into the pixels by the console
  DisplayFrame frame;
  frame.mode = ScreenMode::graphics;
  frame.pixels = pixels.data();
  frame.cellText = cellText.data();
  const auto picture = composePicture(frame, true);
  // Counting over the whole picture shows that the 'A' in cellText adds nothing: a glyph drawn
  // from it would raise the count above the three pixels set.
  int lit = 0;
  for (const auto colour : picture) lit += colour == pcColour(15) ? 1 : 0;
  EXPECT_EQ(lit, 3);
  EXPECT_EQ(at(picture, 0, 0), pcColour(15));
  EXPECT_EQ(at(picture, 639, 199), pcColour(15));
  EXPECT_EQ(at(picture, 321, 100), pcColour(15));
  EXPECT_EQ(at(picture, 320, 100), pcColour(0));
  EXPECT_FALSE(frameBlinks(frame));
}

}  // namespace
}  // namespace console::platform::window

namespace console::platform::window {

// Puts size before place, the reverse of the braces: {296, 72, 8, 8} prints as 8 x 8 at 296, 72.
void PrintTo(const PictureRect& r, std::ostream* out) {
  *out << r.width << " x " << r.height << " at " << r.x << ", " << r.y;
}

namespace {

// A cell's place in the picture (1-based row and column, 80 columns).
PictureRect cellRect(int row, int column, int rowsHigh = 1, int columnsWide = 1) {
  // Rows become y and columns x, so the order flips: cellRect(7, 2, 3, 2) is {8, 48, 16, 24}.
  return PictureRect{(column - 1) * 8, (row - 1) * 8, columnsWide * 8, rowsHigh * 8};
}

// The painter's picture after a series of paints must be the frame's picture
// painted from nothing.
void expectSameAsFresh(const PicturePainter& painter, const DisplayFrame& frame, bool blinkOn) {
  // A new painter has no earlier frame to compare with and paints everything, so a cell that an
  // earlier partial paint missed shows as a difference. ASSERT_TRUE on the comparison keeps a
  // failure from printing both pictures.
  PicturePainter fresh;
  fresh.paint(frame, blinkOn);
  ASSERT_TRUE(painter.picture() == fresh.picture());
}

TEST(PicturePainter, FirstPaintIsTheWholePicture) {
  TextScreen screen(80);
  PicturePainter painter;
  EXPECT_EQ(painter.paint(screen.frame(), true), (std::vector<PictureRect>{{0, 0, 640, 200}}));
  EXPECT_TRUE(painter.paint(screen.frame(), true).empty());
  EXPECT_TRUE(painter.paint(screen.frame(), false).empty());  // nothing blinks
}

TEST(PicturePainter, OnlyChangedCellsArePaintedAgain) {
  TextScreen screen(80);
  // One painter runs through all the cases, so each result is the change since the case before.
  PicturePainter painter;
  painter.paint(screen.frame(), true);
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> cells;  // row, column
    std::vector<PictureRect> want;
  };
  // Changed neighbours on a row join into one run, and runs on successive rows join only if they
  // span the same columns. In the last case row 4 has column 10 and row 5 has columns 10 and 11,
  // so two rectangles result. They are expected from top to bottom, then left to right.
  const Case cases[] = {
      {"one cell", {{12, 40}}, {cellRect(12, 40)}},
      {"a run on a row", {{3, 5}, {3, 6}, {3, 7}}, {cellRect(3, 5, 1, 3)}},
      {"two apart on a row", {{3, 5}, {3, 9}}, {cellRect(3, 5), cellRect(3, 9)}},
      {"a block", {{7, 2}, {7, 3}, {8, 2}, {8, 3}, {9, 2}, {9, 3}}, {cellRect(7, 2, 3, 2)}},
      {"the corners", {{1, 1}, {25, 80}}, {cellRect(1, 1), cellRect(25, 80)}},
      {"a column beside a block", {{4, 10}, {5, 10}, {5, 11}}, {cellRect(4, 10), cellRect(5, 10, 1, 2)}},
  };
  std::uint8_t code = 'a';
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [row, column] : c.cells) screen.put(row, column, code, 0x1F);
    EXPECT_EQ(painter.paint(screen.frame(), true), c.want);
    expectSameAsFresh(painter, screen.frame(), true);
    // A new character each time makes cells used again, such as row 3, column 5, differ from what
    // the case before left there.
    ++code;
  }
  // The colour alone changing is a change too.
  screen.put(12, 40, 'a', 0x2F);
  EXPECT_EQ(painter.paint(screen.frame(), true), (std::vector<PictureRect>{cellRect(12, 40)}));
}

TEST(PicturePainter, CursorCellsWhenItMovesChangesShapeOrBlinks) {
  TextScreen screen(80);
  DisplayFrame frame = screen.frame();
  frame.cursorVisible = true;
  frame.cursorRow = 5;
  frame.cursorColumn = 10;
  PicturePainter painter;
  painter.paint(frame, true);
  EXPECT_TRUE(painter.blinks());
  // paintBlink takes no frame: it shows the last one painted in the given phase, and returns no
  // rectangles when the phase is unchanged.
  EXPECT_EQ(painter.paintBlink(false), (std::vector<PictureRect>{cellRect(5, 10)}));
  expectSameAsFresh(painter, frame, false);
  EXPECT_TRUE(painter.paintBlink(false).empty());
  EXPECT_EQ(painter.paintBlink(true), (std::vector<PictureRect>{cellRect(5, 10)}));
  frame.cursorColumn = 11;
  // Both the cell the cursor left and the one it reached need painting; being neighbours, they
  // come back as one rectangle.
  EXPECT_EQ(painter.paint(frame, true), (std::vector<PictureRect>{cellRect(5, 10, 1, 2)}));
  frame.cursorRow = 6;
  EXPECT_EQ(painter.paint(frame, true), (std::vector<PictureRect>{cellRect(5, 11, 2, 1)}));
  frame.cursorStartLine = 0;  // insert mode's block
  EXPECT_EQ(painter.paint(frame, true), (std::vector<PictureRect>{cellRect(6, 11)}));
  expectSameAsFresh(painter, frame, true);
  // Hidden while the phase is off: nothing to do until it is shown again.
  frame.cursorVisible = false;
  EXPECT_EQ(painter.paint(frame, true), (std::vector<PictureRect>{cellRect(6, 11)}));
  EXPECT_FALSE(painter.blinks());
  expectSameAsFresh(painter, frame, true);
}

TEST(PicturePainter, BlinkingCellsAtEachTurnOfThePhase) {
  TextScreen screen(80);
  // 0x8C and 0xCE have bit 7 set and 0x0C does not, so the cell at row 10 must stay out of the
  // results.
  screen.put(2, 3, 'X', 0x8C);
  screen.put(2, 4, 'Y', 0x8C);
  screen.put(20, 70, 'Z', 0xCE);
  screen.put(10, 10, 'Q', 0x0C);  // steady
  PicturePainter painter;
  painter.paint(screen.frame(), true);
  EXPECT_EQ(painter.paintBlink(false), (std::vector<PictureRect>{cellRect(2, 3, 1, 2), cellRect(20, 70)}));
  expectSameAsFresh(painter, screen.frame(), false);
  // No cell has changed since the last paint; the turn of the phase alone brings these back,
  // through paint as through paintBlink.
  EXPECT_EQ(painter.paint(screen.frame(), true), (std::vector<PictureRect>{cellRect(2, 3, 1, 2), cellRect(20, 70)}));
}

TEST(PicturePainter, GraphicsByTheEightByEightBlock) {
  std::vector<std::uint8_t> pixels(pictureWidth * pictureHeight, 0);
  DisplayFrame frame;
  frame.mode = ScreenMode::graphics;
  frame.pixels = pixels.data();
  PicturePainter painter;
  painter.paint(frame, true);
  // The frame still points at the same array, so the painter can find this change only against
  // something it kept itself. The block starts at x 37 * 8 = 296, y 9 * 8 = 72.
  pixels[77 * 640 + 300] = 1;  // block row 9, column 37 (0-based)
  EXPECT_EQ(painter.paint(frame, true), (std::vector<PictureRect>{{296, 72, 8, 8}}));
  for (int x = 0; x < 640; ++x) pixels[199 * 640 + x] = 1;  // the bottom line, all across
  EXPECT_EQ(painter.paint(frame, true), (std::vector<PictureRect>{{0, 192, 640, 8}}));
  expectSameAsFresh(painter, frame, true);
  // A text screen again is all new.
  TextScreen screen(80);
  EXPECT_EQ(painter.paint(screen.frame(), true), (std::vector<PictureRect>{{0, 0, 640, 200}}));
  // A change from 80 to 40 columns alters the cells' width, so the whole picture counts as changed
  // even though both screens are blank.
  TextScreen narrow(40);
  EXPECT_EQ(painter.paint(narrow.frame(), true), (std::vector<PictureRect>{{0, 0, 640, 200}}));
  narrow.put(3, 40, 'k', 0x07);
  EXPECT_EQ(painter.paint(narrow.frame(), true), (std::vector<PictureRect>{{624, 16, 16, 8}}));
  expectSameAsFresh(painter, narrow.frame(), true);
}

}  // namespace
}  // namespace console::platform::window
