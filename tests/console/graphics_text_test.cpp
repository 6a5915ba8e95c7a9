/*
 * Checks how text and drawing share the graphics surface. Printing replaces the pixels of a whole
 * 8 by 8 cell and records the character code for that cell, while drawing through a cell sets its
 * code to -1. The tests therefore look at both sides, pixels and codes, after printing, scrolling,
 * clearing and switching modes. Rows and columns count from 1, pixels from 0.
 */
#include <gtest/gtest.h>

#include "graphics_test_support.hpp"

using console::PrintEnd;
using console::ScreenMode;
using graphics_testing::GraphicsConsole;

namespace {

// Counts the lit pixels of one character cell, from 0 to 64. Row 1, column 2 covers x 8 to 15 and
// y 0 to 7.
int litInCell(const GraphicsConsole& g, int row, int column) {
  int n = 0;
  for (int y = 8 * (row - 1); y < 8 * row; ++y) {
    for (int x = 8 * (column - 1); x < 8 * column; ++x) n += g.con.pixel(x, y) == 1;
  }
  return n;
}

// The codes lie row after row, 80 to a row, so row 2, column 5 is index 84.
std::int16_t cellText(GraphicsConsole& g, int row, int column) {
  return console::consoleState(g.con).graphics.cellText[80 * (row - 1) + (column - 1)];
}

TEST(GraphicsText, PrintedSpaceRemovesALinesPixelsInItsCell) {
  GraphicsConsole g;
  g.con.drawLine(0, 12, 639, 12);  // through text row 2
  EXPECT_EQ(cellText(g, 2, 5), -1);
  g.con.locate(2, 5);
  g.con.printString(" ", PrintEnd::stay);
  // Column 5 covers x 32 to 39; the pixels at 31 and 40 show that the neighbouring cells keep
  // their part of the line.
  for (int x = 32; x <= 39; ++x) EXPECT_EQ(g.con.pixel(x, 12), 0) << x;
  EXPECT_EQ(g.con.pixel(31, 12), 1);
  EXPECT_EQ(g.con.pixel(40, 12), 1);
  EXPECT_EQ(cellText(g, 2, 5), ' ');
}

TEST(GraphicsText, CharactersAreGlyphsInColourOneOnColourZero) {
  GraphicsConsole g;
  g.con.drawBox(0, 0, 639, 199);
  g.con.locate(1, 1);
  g.con.printString(std::string(1, static_cast<char>(219)) + "A" + " ", PrintEnd::stay);
  EXPECT_EQ(litInCell(g, 1, 1), 64);  // the solid block fills its cell
  // The bounds leave the exact letter shape open. The box's top edge alone would light 8 pixels,
  // so more than 10 means a glyph was drawn.
  const int a = litInCell(g, 1, 2);
  EXPECT_GT(a, 10);
  EXPECT_LT(a, 40);
  EXPECT_EQ(litInCell(g, 1, 3), 0);  // the space replaced the box's top edge
  EXPECT_EQ(cellText(g, 1, 2), 'A');
  EXPECT_EQ(g.con.screenCell(1, 2).code, 'A');
  EXPECT_EQ(cellText(g, 1, 4), -1);  // still the box
}

TEST(GraphicsText, GlyphsDrawnOverTheFontsOwnAreShown) {
  GraphicsConsole g;
  g.con.locate(1, 1);
  g.con.printString(console::cp437FromUtf8("¢¥»"), PrintEnd::stay);
  for (int column = 1; column <= 3; ++column) EXPECT_GT(litInCell(g, 1, column), 10) << column;
  // the yen sign's arms meet in the middle of its top rows
  EXPECT_EQ(g.con.pixel(8 + 0, 0), 1);
  // Column 2 starts at x 8, so this is the gap between the arms in the glyph's top row.
  EXPECT_EQ(g.con.pixel(8 + 3, 0), 0);
}

TEST(GraphicsText, ScrollingMovesRowsOneTo24AndLeavesRow25) {
  GraphicsConsole g;
  g.con.drawLine(0, 3, 639, 3);      // row 1: scrolled away
  g.con.drawLine(0, 190, 639, 190);  // row 24
  g.con.drawLine(0, 196, 639, 196);  // row 25
  g.con.locate(25, 1);
  g.con.printString("BOTTOM", PrintEnd::stay);
  g.con.locate(24, 70);
  // The new line after row 24 moves rows 1 to 24 up by one text row, which is 8 pixels: the line
  // at y 190 ends up at 182.
  g.con.printString("X", PrintEnd::newline);  // scrolls from row 24
  EXPECT_EQ(g.con.cursorRow(), 24);
  for (int x = 0; x < 640; ++x) {
    // Column 70 covers x 552 to 559, where printing the X replaced the line before the scroll.
    if (x >= 8 * 69 && x < 8 * 70) continue;  // the X's cell
    ASSERT_EQ(g.con.pixel(x, 182), 1) << x;   // row 24 moved to row 23
    ASSERT_EQ(g.con.pixel(x, 3), 0) << x;     // row 1 is gone
    ASSERT_EQ(g.con.pixel(x, 190), 0) << x;   // row 24 is blank
  }
  // BOTTOM fills six cells of 8 pixels, so the untouched line begins at x 48.
  for (int x = 48; x < 640; ++x) ASSERT_EQ(g.con.pixel(x, 196), 1) << x;  // row 25 stayed
  EXPECT_EQ(cellText(g, 23, 70), 'X');
  // The row that scrolling opens up holds real spaces, not the -1 of a drawn cell.
  EXPECT_EQ(cellText(g, 24, 70), ' ');
  EXPECT_EQ(cellText(g, 25, 1), 'B');
  EXPECT_EQ(g.con.screenCell(25, 6).code, 'M');
  EXPECT_EQ(cellText(g, 25, 10), -1);
}

TEST(GraphicsText, ClearScreenBlanksTheWholeSurface) {
  GraphicsConsole g;
  g.con.drawBox(0, 0, 639, 199);
  g.con.locate(25, 1);
  g.con.printString("BOTTOM", PrintEnd::stay);
  // Clearing takes in row 25, which scrolling leaves alone, and turns the box's -1 cells back into
  // spaces.
  g.con.clearScreen();
  EXPECT_TRUE(g.lit().empty());
  EXPECT_EQ(cellText(g, 25, 1), ' ');
  EXPECT_EQ(cellText(g, 1, 1), ' ');
  EXPECT_EQ(g.con.cursorRow(), 1);
  EXPECT_EQ(g.con.cursorColumn(), 1);
}

TEST(GraphicsText, SwitchingToGraphicsClearsButSwitchingAgainKeepsThePicture) {
  GraphicsConsole g;
  g.con.drawLine(0, 0, 639, 0);
  // Asking for the mode already in use must do nothing; only the way through text mode below loses
  // the picture.
  g.con.setScreenMode(ScreenMode::graphics);
  EXPECT_EQ(g.con.pixel(100, 0), 1);
  g.con.setScreenMode(ScreenMode::text);
  g.con.setScreenMode(ScreenMode::graphics);
  EXPECT_TRUE(g.lit().empty());
  EXPECT_EQ(g.con.width(), 80);
}

}  // namespace
