/*
 * Draws mazes, scores and lives on a headless console and reads the result back as glyph codes,
 * attributes and row text. Every test makes and clears its own console, so nothing carries over
 * from one test to another. Cells are read either by row and column counted from 1 or by byte
 * offset, and cellOffset links the two.
 */
#include <gtest/gtest.h>

#include "mazechase/maze_game.hpp"
#include "mazechase/maze_screen.hpp"
#include "support/headless_console.hpp"

namespace {

using mazechase::cellOffset;
using testing_support::HeadlessConsole;

TEST(MazeScreen, DrawnMazeMatchesThePicture) {
  HeadlessConsole h;
  h.con.clearScreen();
  mazechase::drawMaze(h.con, 1);
  testing_support::expectGolden(h.screen(), "mazechase/maze_screen_1.txt");
  // The maze also uses attributes 15 and 112, so this shows that the current colour is 7 again
  // after drawing.
  EXPECT_EQ(h.con.attribute(), 7);
}

TEST(MazeScreen, HoldsExactly419DotsAnd4BrightPills) {
  HeadlessConsole h;
  h.con.clearScreen();
  mazechase::drawMaze(h.con, 1);
  int dots = 0;
  int pills = 0;
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const console::ScreenCell cell = h.con.screenCell(r, c);
      if (cell.code == mazechase::dotCode) {
        ++dots;
        EXPECT_EQ(cell.attribute, 7) << r << "," << c;
      }
      if (cell.code == mazechase::pillCode) {
        ++pills;
        EXPECT_EQ(cell.attribute, 15) << r << "," << c;
      }
    }
  }
  // 419 + 4 = 423 items are drawn, two more than the 421 counted ones that complete a screen in
  // play.
  EXPECT_EQ(dots, 419);
  EXPECT_EQ(pills, 4);
  for (auto [r, c] : {std::pair{4, 26}, {4, 54}, {18, 26}, {18, 54}}) EXPECT_EQ(h.con.screenCell(r, c).code, 15);
}

TEST(MazeScreen, StartCellsHoldDotsAndOffsetsMatch) {
  HeadlessConsole h;
  h.con.clearScreen();
  mazechase::drawMaze(h.con, 1);
  struct Case {
    int row, column, offset;
  };
  for (const Case& c :
       {Case{16, 40, 2478}, {24, 57, 3792}, {24, 25, 3728}, {2, 55, 268}, {2, 23, 204}, {12, 40, 1838}}) {
    // A cell takes two bytes and a row 160, so row 16, column 40 is 15 * 160 + 39 * 2 = 2478.
    EXPECT_EQ(cellOffset(c.row, c.column), c.offset);
    EXPECT_EQ(h.con.readScreenByte(c.offset), mazechase::dotCode) << c.row << "," << c.column;
  }
  EXPECT_EQ(cellOffset(14, 20), 2118);
  EXPECT_EQ(cellOffset(14, 60), 2198);
}

TEST(MazeScreen, TitleAndScreenNumberColours) {
  HeadlessConsole h;
  h.con.clearScreen();
  mazechase::drawMaze(h.con, 12);
  EXPECT_NE(h.row(14).find("M U N C H O"), std::string::npos);
  EXPECT_EQ(h.con.screenCell(14, 35).attribute, 112);
  EXPECT_NE(h.row(24).find("Screen 12 "), std::string::npos);
  EXPECT_EQ(h.con.screenCell(24, 36).attribute, 15);
  EXPECT_NE(h.row(3).find("Press ESCape"), std::string::npos);
  EXPECT_NE(h.row(4).find("to Exit"), std::string::npos);
}

TEST(MazeScreen, LivesShowOneFacePerSpareLifeAndBlankTheOneLost) {
  struct Case {
    int lives;
    bool eraseOne;
    const char* shown;  // columns 68 to 71
  };
  HeadlessConsole h;
  h.con.clearScreen();
  // The life in play has no face, so 4 lives show 3. The cases share one screen in falling order,
  // so a face that was not blanked would still be seen in the next case.
  for (const Case& c : {Case{4, false, "☻☻☻ "}, {3, true, "☻☻  "}, {2, true, "☻   "}, {1, true, "    "}}) {
    mazechase::showLives(h.con, c.lives, c.eraseOne);
    // A face is three bytes in UTF-8 but one in CP437, so after the conversion index 67 is column
    // 68.
    const std::string row = console::cp437FromUtf8(h.row(1));
    EXPECT_EQ(console::utf8FromCp437(row.substr(67, 4)), c.shown) << c.lives;
    EXPECT_EQ(h.con.screenCell(1, 68).attribute, 15);
    EXPECT_EQ(h.con.attribute(), 7);
  }
}

TEST(MazeScreen, ScoreShowsOnRowOne) {
  HeadlessConsole h;
  h.con.clearScreen();
  mazechase::showScore(h.con, 0.0f);
  EXPECT_EQ(h.row(1).substr(0, 9), "Score  0 ");
  mazechase::showScore(h.con, 1234.0f);
  EXPECT_EQ(h.row(1).substr(0, 12), "Score  1234 ");
}

TEST(MazeScreen, RedrawRestoresItemsAndKeepsStatusLine) {
  HeadlessConsole h;
  h.con.clearScreen();
  mazechase::drawMaze(h.con, 1);
  mazechase::showScore(h.con, 77.0f);
  mazechase::showLives(h.con, 3, false);
  h.con.writeScreenByte(cellOffset(2, 21), 32);
  h.con.writeScreenByte(cellOffset(4, 26), 32);
  // A leftover ghost glyph must also give way to the dot that belongs there.
  h.con.writeScreenByte(cellOffset(10, 30), 3);
  mazechase::drawMaze(h.con, 2);
  EXPECT_EQ(h.con.screenCell(2, 21).code, mazechase::dotCode);
  EXPECT_EQ(h.con.screenCell(4, 26).code, mazechase::pillCode);
  EXPECT_EQ(h.con.screenCell(10, 30).code, mazechase::dotCode);
  EXPECT_EQ(h.row(1).substr(0, 10), "Score  77 ");
  EXPECT_EQ(h.con.screenCell(1, 68).code, 2);
  EXPECT_EQ(h.con.screenCell(1, 69).code, 2);
  EXPECT_NE(h.row(24).find("Screen 2 "), std::string::npos);
}

}  // namespace
