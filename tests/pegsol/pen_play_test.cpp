// The puzzle played with the light pen on the headless console: touches
// scripted on the virtual clock, the pen sampler on its thread at every tick.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "peg_solver.hpp"
#include "pegsol/pegsol.hpp"
#include "support/case_names.hpp"
#include "support/headless_console.hpp"

namespace {

using console::platform::Micros;
using console::platform::ScriptExhausted;
using testing_support::HeadlessConsole;
using testing_support::seconds;

constexpr int blinking = 128 + 6;  // the selected peg: blinking brown on black
constexpr int redOnGrey = 7 * 16 + 4;
constexpr Micros hold = seconds(0.25);

// Top-left cell of a hole's block, as the board is laid out: bands of holes 3
// rows apart, blocks 6 columns apart, the 2 x 2 corners of the 7 x 7 grid cut away.
struct Cell {
  int row, column;
};

Cell blockOf(int hole) {
  static const int bandStart[] = {1, 4, 7, 14, 21, 28, 31, 34};
  int band = 0;
  while (hole >= bandStart[band + 1]) ++band;
  const int gridColumn = hole - bandStart[band] + (band < 2 || band > 4 ? 2 : 0);
  return {1 + 3 * band, 20 + 6 * gridColumn};
}

struct PenSession {
  HeadlessConsole h;
  PenSession() { h.platform.setIdleLimit(seconds(2)); }

  // The touch that ends the title screen and begins pen play.
  PenSession& startPenPlay() {
    h.platform.after(seconds(0.5)).touch(12, 40, hold);
    return *this;
  }
  PenSession& touch(int row, int column) {
    h.platform.touch(row, column, hold);
    return *this;
  }
  // Touches a hole's block, in its lower row's last column for odd holes.
  PenSession& touchHole(int hole) {
    const Cell c = blockOf(hole);
    return hole % 2 ? touch(c.row + 1, c.column + 3) : touch(c.row, c.column);
  }

  int runToEnd() { return h.run(pegsol::runPegsol); }
  void runUntilWaiting() { EXPECT_THROW(h.run(pegsol::runPegsol), ScriptExhausted); }

  std::string text(int row, int column, int length) const {
    std::string codes;
    for (int c = column; c < column + length; ++c) codes += static_cast<char>(h.con.screenCell(row, c).code);
    return console::utf8FromCp437(codes);
  }
  std::string entryLine() const { return text(22, 32, 25); }
  std::string movePanel() const { return text(16, 50, 11) + "|" + text(17, 50, 21); }
  int buzzes() const {
    int count = 0;
    for (const auto& tone : h.platform.tones()) count += tone.frequency == 37 && tone.units == 110;
    return count;
  }
  // The hole shown as selected (its block blinking), or 0.
  int blinkingHole() const {
    for (int hole = 1; hole <= 33; ++hole) {
      const Cell c = blockOf(hole);
      if (h.attribute(c.row, c.column) == blinking) return hole;
    }
    return 0;
  }
  bool holdsPeg(int hole) const { return text(blockOf(hole).row, blockOf(hole).column, 4) == "████"; }
};

const std::string waitingForFrom = "Move from (Touch Pen)" + std::string(4, ' ');
const std::string waitingForTo = "Move to (Touch Pen)" + std::string(6, ' ');

TEST(PegsolPenThreaded, BlockPositionsOfTheTestMatchTheBoard) {
  PenSession s;
  s.h.platform.type(" ");
  s.runUntilWaiting();
  for (int hole = 1; hole <= 33; ++hole) {
    SCOPED_TRACE(hole);
    EXPECT_EQ(s.holdsPeg(hole), hole != 17);
  }
  EXPECT_EQ(s.text(blockOf(17).row, blockOf(17).column, 4), "┌──┐");
}

TEST(PegsolPenThreaded, TheTitleTouchSelectsNothingAndStartsPenPlay) {
  PenSession s;
  // Held on hole 5 for two seconds: one touch, not a new one at every tick.
  s.h.platform.after(seconds(0.5)).penDown(4, 38).after(seconds(2)).penUp();
  s.runUntilWaiting();
  testing_support::expectGolden(s.h.screen(), "pegsol/pen_game_start.txt");
  EXPECT_EQ(s.entryLine(), waitingForFrom);
  EXPECT_EQ(s.blinkingHole(), 0);
  EXPECT_EQ(s.buzzes(), 0);
  EXPECT_EQ(s.movePanel(), " Move # 1  | Pegs remaining = 32 ");
  // The restart area instead of the typed line, and no numbering chart.
  EXPECT_EQ(s.text(24, 20, 39), "     Touch This Area To Re-Start       ");
  for (int column = 20; column <= 58; ++column) EXPECT_EQ(s.h.attribute(24, column), redOnGrey) << column;
  EXPECT_EQ(s.h.attribute(24, 19), 15);
  EXPECT_EQ(s.h.attribute(24, 59), 15);
  EXPECT_EQ(s.h.screen().find("Board Numbering"), std::string::npos);
  EXPECT_TRUE(s.h.platform.penTracked());
}

// What a touch on one cell does at "Move from": selects the hole whose block
// holds the cell (0: ignored, no buzz, still waiting).
struct Touched {
  int row, column, selects;
};

void PrintTo(const Touched& t, std::ostream* os) {
  *os << "row " << t.row << ", column " << t.column << " selects " << t.selects;
}

class PenTouchThreaded : public ::testing::TestWithParam<Touched> {};

TEST_P(PenTouchThreaded, SelectsTheHoleWhoseBlockHoldsTheCell) {
  PenSession s;
  s.startPenPlay().touch(GetParam().row, GetParam().column);
  s.runUntilWaiting();
  EXPECT_EQ(s.blinkingHole(), GetParam().selects);
  EXPECT_EQ(s.entryLine(), GetParam().selects ? waitingForTo : waitingForFrom);
  EXPECT_EQ(s.buzzes(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PenTouchThreaded,
    ::testing::Values(
        // Every cell of a block, both rows and all four columns.
        Touched{1, 32, 1}, Touched{2, 35, 1}, Touched{1, 33, 1}, Touched{2, 34, 1}, Touched{20, 44, 33},
        Touched{20, 47, 33}, Touched{8, 20, 7}, Touched{8, 23, 7}, Touched{7, 56, 13}, Touched{7, 57, 13},
        Touched{7, 58, 13}, Touched{7, 59, 13}, Touched{11, 59, 20}, Touched{14, 26, 22}, Touched{16, 32, 28},
        Touched{5, 40, 5},
        // The rows between the bands and below the board.
        Touched{3, 38, 0}, Touched{6, 33, 0}, Touched{9, 22, 0}, Touched{12, 40, 0}, Touched{15, 56, 0},
        Touched{18, 35, 0}, Touched{21, 44, 0}, Touched{22, 33, 0}, Touched{23, 38, 0}, Touched{25, 40, 0},
        // The two columns right of a block.
        Touched{1, 36, 0}, Touched{1, 37, 0}, Touched{7, 24, 0}, Touched{7, 25, 0}, Touched{10, 48, 0},
        Touched{11, 49, 0}, Touched{19, 48, 0}, Touched{13, 60, 0}, Touched{13, 61, 0},
        // The cut-away corners, and left of the board.
        Touched{1, 20, 0}, Touched{2, 23, 0}, Touched{4, 56, 0}, Touched{16, 56, 0}, Touched{20, 23, 0},
        Touched{10, 1, 0},
        // The move panel.
        Touched{16, 52, 0}, Touched{17, 60, 0}, Touched{17, 66, 0}),
    testing_support::printedCases());

TEST(PegsolPenThreaded, TheEmptyCentreAndTheSelectedPegAgainAreRefused) {
  PenSession s;
  s.startPenPlay().touchHole(17).touchHole(5).touchHole(5);
  s.runUntilWaiting();
  EXPECT_EQ(s.buzzes(), 2);
  EXPECT_EQ(s.blinkingHole(), 0) << "the selection stops blinking";
  EXPECT_TRUE(s.holdsPeg(5));
  EXPECT_EQ(s.entryLine(), waitingForFrom);
  EXPECT_EQ(s.movePanel(), " Move # 1  | Pegs remaining = 32 ");
}

TEST(PegsolPenThreaded, TwoTouchesMakeAMove) {
  PenSession s;
  s.startPenPlay().touchHole(29).touchHole(17);
  s.runUntilWaiting();
  EXPECT_TRUE(s.holdsPeg(17));
  EXPECT_FALSE(s.holdsPeg(24));
  EXPECT_FALSE(s.holdsPeg(29));
  EXPECT_EQ(s.blinkingHole(), 0);
  EXPECT_EQ(s.movePanel(), " Move # 2  | Pegs remaining = 31 ");
  EXPECT_EQ(s.entryLine(), waitingForFrom);
}

// Row 24, in any column, restarts at either entry: a fresh board, move 1, nothing selected.
struct RestartTouch {
  const char* when;
  bool atMoveTo;  // "Move to" waits with hole 5 selected; else "Move from" after a refusal
  int column;
};

void PrintTo(const RestartTouch& r, std::ostream* os) { *os << r.when << ", column " << r.column; }

class PenRestartThreaded : public ::testing::TestWithParam<RestartTouch> {};

TEST_P(PenRestartThreaded, RowTwentyFourStartsAFreshGame) {
  PenSession s;
  s.startPenPlay().touchHole(29).touchHole(17).touchHole(5);
  if (!GetParam().atMoveTo) s.touchHole(5);
  s.touch(24, GetParam().column);
  s.runUntilWaiting();
  EXPECT_EQ(s.movePanel(), " Move # 1  | Pegs remaining = 32 ");
  for (int hole = 1; hole <= 33; ++hole) EXPECT_EQ(s.holdsPeg(hole), hole != 17) << hole;
  EXPECT_EQ(s.blinkingHole(), 0);
  EXPECT_EQ(s.entryLine(), waitingForFrom);
  EXPECT_EQ(s.text(24, 20, 39), "     Touch This Area To Re-Start       ");
  EXPECT_EQ(s.buzzes(), GetParam().atMoveTo ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Table, PenRestartThreaded,
                         ::testing::Values(RestartTouch{"at Move from", false, 40},
                                           RestartTouch{"at Move from", false, 1}, RestartTouch{"at Move to", true, 20},
                                           RestartTouch{"at Move to", true, 80}),
                         testing_support::printedCases());

TEST(PegsolPenThreaded, ARestartedGameIsPlayedFromItsFirstMove) {
  PenSession s;
  s.startPenPlay().touchHole(29).touchHole(17).touch(24, 30).touchHole(5).touchHole(17);
  s.runUntilWaiting();
  EXPECT_EQ(s.movePanel(), " Move # 2  | Pegs remaining = 31 ");
  EXPECT_TRUE(s.holdsPeg(29));
  EXPECT_TRUE(s.holdsPeg(24));
  EXPECT_FALSE(s.holdsPeg(5));
  EXPECT_FALSE(s.holdsPeg(10));
}

// A touch on row 24 already down while the title is written starts pen play at
// once; one on a hole is ignored there, and the title waits for a new touch.
TEST(PegsolPenThreaded, ATouchWhileTheTitleIsWrittenRestartsOnlyOnRowTwentyFour) {
  {
    PenSession s;
    s.h.platform.penDown(24, 5).after(hold).penUp();
    s.runUntilWaiting();
    EXPECT_EQ(s.h.screen().find("QUARN"), std::string::npos);
    EXPECT_EQ(s.entryLine(), waitingForFrom);
    EXPECT_EQ(s.movePanel(), " Move # 1  | Pegs remaining = 32 ");
  }
  {
    PenSession s;
    s.h.platform.penDown(4, 38).after(hold).penUp();
    s.runUntilWaiting();
    EXPECT_NE(s.h.screen().find("Press ESCape to Exit"), std::string::npos);
    EXPECT_EQ(s.h.screen().find("Move from"), std::string::npos);
  }
  {
    // That touch found hole 5; the wait for "Move from" forgets it.
    PenSession s;
    s.h.platform.penDown(4, 38).after(hold).penUp();
    s.startPenPlay();
    s.runUntilWaiting();
    EXPECT_EQ(s.entryLine(), waitingForFrom);
    EXPECT_EQ(s.blinkingHole(), 0);
  }
}

TEST(PegsolPenThreaded, AfterAKeyOnTheTitleTouchesHaveNoEffect) {
  PenSession s;
  s.h.platform.after(seconds(0.5)).type("x");
  s.h.platform.after(seconds(0.5));
  s.touchHole(29).touch(24, 40).touchHole(5);
  s.runUntilWaiting();
  EXPECT_FALSE(s.h.platform.penTracked());
  EXPECT_EQ(s.entryLine(), "Move from ? " + std::string(13, ' '));
  EXPECT_EQ(s.blinkingHole(), 0);
  EXPECT_EQ(s.movePanel(), " Move # 1  | Pegs remaining = 32 ");
  EXPECT_NE(s.h.screen().find("Board Numbering"), std::string::npos);
  EXPECT_EQ(s.h.platform.touchesLeft(), 0u) << "the touches were all made";
}

TEST(PegsolPenThreaded, APerfectGamePlayedByTouchEndsWithBothMessages) {
  const auto moves = pegsol_tests::solveForLastPeg(true);
  ASSERT_TRUE(moves.has_value());
  PenSession s;
  s.startPenPlay();
  for (const auto& m : *moves) s.touchHole(m.from).touchHole(m.to);
  EXPECT_EQ(s.runToEnd(), 0);
  EXPECT_EQ(s.h.platform.touchesLeft(), 0u);
  EXPECT_EQ(s.buzzes(), 0);
  EXPECT_EQ(s.text(22, 26, 26), " **** You DID it !!! **** ");
  EXPECT_EQ(s.text(23, 24, 30), " **** A PERFECT Game !!! **** ");
  EXPECT_EQ(s.movePanel(), " Move # 31 | Pegs remaining = 2  ");
  EXPECT_TRUE(s.holdsPeg(17));
  for (int hole = 1; hole <= 33; ++hole) EXPECT_EQ(s.holdsPeg(hole), hole == 17) << hole;
  EXPECT_EQ(s.h.con.cursorRow(), 23);
  EXPECT_FALSE(s.h.platform.penTracked()) << "the sampler stops at the program's end";
}

// Pen play's one way out: Ctrl-C ends it as a break in an entry does, with
// "*Break*" after the prompt; every other key is ignored.
TEST(PegsolPenThreaded, CtrlCEndsPenPlayWithABreakAndOtherKeysAreIgnored) {
  PenSession s;
  s.startPenPlay();
  s.h.platform.after(seconds(0.5)).type("\x1b").type("q9\r").extended(59).extended(72);
  s.touchHole(5);
  s.h.platform.after(seconds(0.5)).type("\x1b");
  s.touchHole(17);  // 5 to 17 over 10
  s.h.platform.after(seconds(0.5)).type(" ");
  s.h.platform.after(seconds(0.5)).type("\x03");
  EXPECT_EQ(s.runToEnd(), 130);
  EXPECT_EQ(s.h.platform.exitCode(), 130);
  EXPECT_TRUE(s.holdsPeg(17));
  EXPECT_FALSE(s.holdsPeg(5));
  EXPECT_FALSE(s.holdsPeg(10));
  EXPECT_EQ(s.movePanel(), " Move # 2  | Pegs remaining = 31 ");
  EXPECT_EQ(s.text(22, 32, 29), "Move from (Touch Pen)*Break* ");
  EXPECT_EQ(s.h.con.cursorRow(), 23);
  EXPECT_EQ(s.h.con.cursorColumn(), 1);
  EXPECT_EQ(s.buzzes(), 0);
  EXPECT_FALSE(s.h.platform.penTracked());
}

TEST(PegsolPenThreaded, CtrlCWhileAMoveToIsAwaitedEndsTheSameWay) {
  PenSession s;
  s.startPenPlay().touchHole(29);
  s.h.platform.after(seconds(0.5)).type("\x03");
  s.touchHole(17);  // never reached
  EXPECT_EQ(s.runToEnd(), 130);
  EXPECT_EQ(s.blinkingHole(), 29);
  EXPECT_EQ(s.text(22, 32, 27), "Move to (Touch Pen)*Break* ");
  EXPECT_EQ(s.h.platform.touchesLeft(), 1u);
}

}  // namespace
