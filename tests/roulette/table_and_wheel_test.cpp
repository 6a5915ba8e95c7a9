/*
 * Draws the betting table, marks and wheel on the graphics surface and reads the result back as
 * cell text, single pixels and golden pictures. Tests call drawLayout first, because marks, hub
 * number and wheel frames go on top of it. Several take a snapshot with surfacePixels before a
 * step and compare it afterwards, which shows what the step left alone. A cell is 8 by 8 pixels,
 * so row r and column c begin at pixel y = 8 * (r - 1), x = 8 * (c - 1).
 */
#include <gtest/gtest.h>

#include "support/case_names.hpp"

#include <cmath>

#include "roulette_test_support.hpp"
#include "surface_picture.hpp"

using roulette_testing::cells;
using roulette_testing::expectGoldenPicture;
using roulette_testing::GraphicsTable;
using roulette_testing::Pixels;
using roulette_testing::surfacePixels;
using testing_support::expectGolden;

namespace {

// Code page 437 shows this code as the sun, which is why cells() returns it as that character.
constexpr std::uint8_t sunCode = 15;

TEST(RouletteTable, LayoutPicture) {
  GraphicsTable t;
  t.game.drawLayout();
  expectGoldenPicture(t.con, "roulette/golden/layout.png");
  expectGolden(t.screen(), "roulette/golden/layout_labels.txt");
}

TEST(RouletteTable, LayoutLabelsStandInTheirCells) {
  GraphicsTable t;
  t.game.drawLayout();
  EXPECT_EQ(cells(t, 10, 37, 1), "O");
  EXPECT_EQ(cells(t, 13, 40, 1), "1");
  EXPECT_EQ(cells(t, 7, 40, 1), "3");
  EXPECT_EQ(cells(t, 10, 55, 2), "17");
  EXPECT_EQ(cells(t, 13, 70, 2), "31");
  EXPECT_EQ(cells(t, 7, 70, 2), "33");
  // The labels step three columns per group of three numbers, from 40 for 1 to 70 for 31, but the
  // last group stands at 74, not 73. A formula for the label column has to treat 34 to 36 apart.
  EXPECT_EQ(cells(t, 13, 74, 2), "34");
  EXPECT_EQ(cells(t, 7, 74, 2), "36");
  EXPECT_EQ(cells(t, 16, 46, 4), "EVEN");
  EXPECT_EQ(cells(t, 16, 64, 4), " ODD");
  EXPECT_EQ(cells(t, 4, 40, 9), "1st THIRD");
  EXPECT_EQ(cells(t, 4, 53, 9), "2nd THIRD");
  EXPECT_EQ(cells(t, 4, 65, 9), "3rd THIRD");
  // the labels do not cut the lines: the grid line at x = 425 runs unbroken
  for (int y = 37; y <= 112; ++y) EXPECT_EQ(t.con.pixel(425, y), 1) << y;
  EXPECT_EQ(t.con.pixel(0, 75), 1);  // the table's left end
}

TEST(RouletteTable, MarksOfOnePlayer) {
  GraphicsTable t;
  t.game.drawLayout();
  t.game.markNumber(17);
  t.game.markOddEven("o");
  t.game.markThird("S");
  expectGoldenPicture(t.con, "roulette/golden/marks.png");
  expectGolden(t.screen(), "roulette/golden/marks_labels.txt");
  EXPECT_EQ(t.con.screenCell(10, 55).code, sunCode);
  EXPECT_EQ(t.con.screenCell(10, 56).code, ' ');
  EXPECT_EQ(t.con.screenCell(16, 66).code, sunCode);
  EXPECT_EQ(cells(t, 16, 65, 3), " ☼ ");
  // The mark replaces the whole label: nine cells are blanked and the sun stands in the fifth,
  // column 57.
  EXPECT_EQ(cells(t, 4, 53, 9), "    ☼    ");
  EXPECT_EQ(t.con.screenCell(4, 57).code, sunCode);
}

struct MarkCase {
  const char* choice;
  bool oddEven;  // else a block of twelve
  int row, column;
};

class SideMarks : public ::testing::TestWithParam<MarkCase> {};

TEST_P(SideMarks, SunLandsInItsColumn) {
  GraphicsTable t;
  t.game.drawLayout();
  const MarkCase m = GetParam();
  if (m.oddEven) {
    t.game.markOddEven(m.choice);
  } else {
    t.game.markThird(m.choice);
  }
  EXPECT_EQ(t.con.screenCell(m.row, m.column).code, sunCode);
}

INSTANTIATE_TEST_SUITE_P(RouletteTable, SideMarks,
                         ::testing::Values(MarkCase{"E", true, 16, 48}, MarkCase{"e", true, 16, 48},
                                           MarkCase{"O", true, 16, 66}, MarkCase{"o", true, 16, 66},
                                           MarkCase{"F", false, 4, 44}, MarkCase{"f", false, 4, 44},
                                           MarkCase{"S", false, 4, 57}, MarkCase{"s", false, 4, 57},
                                           MarkCase{"T", false, 4, 69}, MarkCase{"t", false, 4, 69}),
                         testing_support::namedCases([](const MarkCase& c) { return std::string(c.choice); }));

TEST(RouletteTable, NumberMarksCoverTheLabel) {
  GraphicsTable t;
  t.game.drawLayout();
  t.game.markNumber(0);
  t.game.markNumber(5);
  t.game.markNumber(36);
  EXPECT_EQ(t.con.screenCell(10, 37).code, sunCode);
  EXPECT_EQ(t.con.screenCell(10, 43).code, sunCode);
  EXPECT_EQ(cells(t, 7, 74, 2), "☼ ");
  const Pixels once = surfacePixels(t.con);
  t.game.markNumber(36);  // a second mark on the same number changes nothing
  EXPECT_EQ(surfacePixels(t.con), once);
}

// These are entries that can be typed but match no place on the table. The mark functions compare
// the whole string and do not trim it, so " O" and "s " are no letters either. The surface must
// stay the same pixel for pixel.
TEST(RouletteTable, BetsThatAreNoNumberOrLetterLeaveNoMark) {
  GraphicsTable t;
  t.game.drawLayout();
  const Pixels before = surfacePixels(t.con);
  for (float value : {37.0f, -1.0f, 12.5f, 1000.0f}) t.game.markNumber(value);
  for (const char* choice : {"Even", "", "X", "EE", "Odd", " O"}) t.game.markOddEven(choice);
  for (const char* choice : {"First", "", "1", "FS", "s "}) t.game.markThird(choice);
  EXPECT_EQ(surfacePixels(t.con), before);
}

TEST(RouletteWheel, WinningNumberStandsInTheHub) {
  GraphicsTable t;
  t.game.drawLayout();
  t.game.showWinningNumber(7);
  EXPECT_EQ(cells(t, 10, 16, 7), "   7   ");
  EXPECT_EQ(cells(t, 9, 16, 7), "       ");
  EXPECT_EQ(cells(t, 11, 16, 7), "       ");
  // The second number is written over the first without a new layout, so the 7 in column 19 must
  // give way to the 2.
  t.game.showWinningNumber(24);
  EXPECT_EQ(cells(t, 10, 16, 8), "   24   ");
  // the blanked cells of rows 9 to 11 from column 16 hide the hub and the
  // spokes' inner ends; only the digits' cells hold pixels
  for (int y = 64; y < 88; ++y) {
    for (int x = 120; x < 176; ++x) {
      const int row = y / 8 + 1;
      const int column = x / 8 + 1;
      if (row == 10 && (column == 19 || column == 20)) continue;
      // ASSERT stops at the first wrong pixel, where EXPECT could report over a thousand.
      ASSERT_EQ(t.con.pixel(x, y), 0) << x << "," << y;
    }
  }
}

// A one-digit number's sun covers its label alone: the cell to its right,
// crossed by a line of the grid, keeps its pixels.
class OneDigitMarks : public ::testing::TestWithParam<int> {};

TEST_P(OneDigitMarks, LeaveTheNextCellAlone) {
  GraphicsTable t;
  t.game.drawLayout();
  const Pixels before = surfacePixels(t.con);
  const int n = GetParam();
  // Numbers run upwards in threes from row 13 to 10 to 7, then three columns to the right. For 5
  // this gives row 10, column 43; for 9 row 7, column 46. Zero has its own place left of the grid.
  const int row = n == 0 ? 10 : 13 - 3 * ((n - 1) % 3);
  const int column = n == 0 ? 37 : 40 + 3 * ((n - 1) / 3);
  t.game.markNumber(static_cast<float>(n));
  EXPECT_EQ(t.con.screenCell(row, column).code, sunCode);
  const Pixels after = surfacePixels(t.con);
  int linePixels = 0;
  for (int y = 8 * (row - 1); y < 8 * row; ++y) {
    // Columns count from 1, so x = 8 * column is already the first pixel of the cell to the right:
    // for column 43 it is 344, in column 44.
    for (int x = 8 * column; x < 8 * (column + 1); ++x) {
      EXPECT_EQ(after[y * 640 + x], before[y * 640 + x]) << x << "," << y;
      linePixels += before[y * 640 + x];
    }
  }
  EXPECT_GT(linePixels, 0);  // the next cell does hold a line
}

INSTANTIATE_TEST_SUITE_P(RouletteTable, OneDigitMarks, ::testing::Values(0, 1, 2, 3, 5, 9),
                         testing_support::printedCases());

// Distance from the wheel's centre at (150, 75) is measured with a row counted as 256 / 107, about
// 2.4 columns. A pixel 6 rows straight below is at 14.4 and may differ; one 7 rows below is at
// 16.7 and may not.
TEST(RouletteWheel, TurningLeavesTheWheelAsDrawnButNearItsCentre) {
  GraphicsTable t;
  t.game.drawLayout();
  const Pixels before = surfacePixels(t.con);
  t.game.turnWheel();
  const Pixels after = surfacePixels(t.con);
  int differing = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (before[y * 640 + x] == after[y * 640 + x]) continue;
      ++differing;
      // only where the spokes crowd together about the hub, and only erased
      EXPECT_LT(std::hypot(x - 150, (y - 75) * 256.0 / 107), 16) << x << "," << y;
      EXPECT_EQ(after[y * 640 + x], 0) << x << "," << y;
    }
  }
  EXPECT_LT(differing, 80);
}

TEST(RouletteWheel, TurnIsShownFrameByFrameForAboutASecond) {
  GraphicsTable t;
  const auto start = t.platform.now();
  const int presentsBefore = t.platform.presents();
  t.game.drawLayout();
  t.game.turnWheel();
  // The platform's time is in microseconds and a tick is 65536 / 1193180 s, about 54925 of them,
  // so twenty ticks take about 1.1 s. The first frame can begin in the middle of a tick, hence the
  // margin of one either way. The start is taken before drawLayout, so any time spent drawing
  // counts as well.
  const double ticks = (t.platform.now() - start) / (65536.0 / 1193180.0 * 1e6);
  EXPECT_GE(ticks, 19);  // twenty frames, each held until the next clock tick
  EXPECT_LE(ticks, 21);
  EXPECT_GE(t.platform.presents() - presentsBefore, 20);
}

}  // namespace
