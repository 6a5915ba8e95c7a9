// Whole sessions of the puzzle typed at the keyboard on the headless console.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "peg_solver.hpp"
#include "pegsol/pegsol.hpp"
#include "support/headless_console.hpp"

namespace {

using console::platform::ScriptExhausted;
using pegsol_tests::TypedMove;
using testing_support::HeadlessConsole;
using testing_support::seconds;

constexpr int blinkingBrownOnBlack = 128 + 6;
constexpr int whiteOnBlack = 15;
constexpr int blueOnGrey = 7 * 16 + 1;

struct Session {
  HeadlessConsole h;
  Session() { h.platform.setIdleLimit(seconds(5)); }

  // Runs the program until its end; returns the exit code.
  int runToEnd() { return h.run(pegsol::runPegsol); }
  // Runs the program until it waits for keys that the script does not hold.
  void runUntilWaiting() { EXPECT_THROW(h.run(pegsol::runPegsol), ScriptExhausted); }

  // The cells from (row, column) on, as UTF-8.
  std::string text(int row, int column, int length) const {
    std::string codes;
    for (int c = column; c < column + length; ++c) codes += static_cast<char>(h.con.screenCell(row, c).code);
    return console::utf8FromCp437(codes);
  }
  // The refusal buzz: 37 Hz for 5 clock ticks, 110 units of 1/400 s.
  int buzzes() const {
    int count = 0;
    for (const auto& tone : h.platform.tones()) count += tone.frequency == 37 && tone.units == 110;
    return count;
  }
  std::string entryLine() const { return text(22, 32, 25); }
  std::string movePanel() const { return text(16, 50, 11) + "|" + text(17, 50, 21); }
};

std::string typed(const std::vector<TypedMove>& moves) {
  std::string keys;
  for (const TypedMove& m : moves) keys += std::to_string(m.from) + "\r" + std::to_string(m.to) + "\r";
  return keys;
}

// The screen of a game waiting for its first move.
const std::string& freshBoardScreen() {
  static const std::string screen = [] {
    Session s;
    s.h.platform.type(" ");
    s.runUntilWaiting();
    return s.h.screen();
  }();
  return screen;
}

int solidBlockCells(const HeadlessConsole& h) {
  int cells = 0;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) cells += h.con.screenCell(row, column).code == 219;
  }
  return cells;
}

// Rows 1 to 20: the chart, the board and the move panel, without the entry rows.
std::string boardRows(const std::string& screen) {
  std::size_t end = 0;
  for (int row = 0; row < 20; ++row) end = screen.find('\n', end) + 1;
  return screen.substr(0, end);
}

const std::string waitingForFirstMove = std::string("Move from ? ") + std::string(13, ' ');

// Part of one row in one attribute; the rest of the screen is in the screen's base attribute.
struct Stripe {
  int row, firstColumn, lastColumn, attribute;
};

// Every cell whose attribute is not the one the stripes over the base give, as "row:column=attribute".
std::vector<std::string> cellsInWrongColours(const HeadlessConsole& h, int base, const std::vector<Stripe>& stripes) {
  std::vector<std::string> wrong;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      int expected = base;
      for (const Stripe& s : stripes) {
        if (s.row == row && column >= s.firstColumn && column <= s.lastColumn) expected = s.attribute;
      }
      if (h.attribute(row, column) != expected) {
        wrong.push_back(std::to_string(row) + ":" + std::to_string(column) + "=" +
                        std::to_string(h.attribute(row, column)));
      }
    }
  }
  return wrong;
}

TEST(PegsolSession, TitleScreenWaitsForAKeyWithCapsAndNumLockOn) {
  Session s;
  s.runUntilWaiting();
  testing_support::expectGolden(s.h.screen(), "pegsol/title_screen.txt");
  EXPECT_EQ(s.h.attribute(1, 32), 1 * 16 + 15);
  EXPECT_EQ(s.h.con.border(), 1);
  EXPECT_EQ(s.h.platform.lockKeys(), 96);
  EXPECT_FALSE(s.h.con.cursorVisible());
}

TEST(PegsolSession, GameStartsWithTheFullBoardChartAndMovePanel) {
  Session s;
  s.h.platform.type("x");
  s.runUntilWaiting();
  testing_support::expectGolden(s.h.screen(), "pegsol/game_start.txt");
  EXPECT_EQ(s.h.screen(), freshBoardScreen());  // any key starts the same game
  EXPECT_EQ(s.h.attribute(1, 32), whiteOnBlack);
  EXPECT_EQ(s.h.attribute(16, 50), blueOnGrey);
  EXPECT_EQ(s.h.attribute(17, 70), blueOnGrey);
  EXPECT_EQ(s.movePanel(), " Move # 1  | Pegs remaining = 32 ");
  EXPECT_EQ(s.entryLine(), waitingForFirstMove);
}

TEST(PegsolSession, SelectedPegBlinksAndTheMoveIsMade) {
  Session s;
  s.h.platform.type(" 5\r");
  s.runUntilWaiting();
  EXPECT_EQ(s.h.attribute(4, 38), blinkingBrownOnBlack);
  EXPECT_EQ(s.h.attribute(5, 41), blinkingBrownOnBlack);
  EXPECT_EQ(s.h.attribute(1, 38), whiteOnBlack);
  EXPECT_EQ(s.entryLine(), "Move to ? " + std::string(15, ' '));

  Session t;
  t.h.platform.type(" 5\r17\r");
  t.runUntilWaiting();
  EXPECT_EQ(t.text(4, 38, 4), "┌──┐");
  EXPECT_EQ(t.text(5, 38, 4), "└──┘");
  EXPECT_EQ(t.text(7, 38, 4), "┌──┐");  // the jumped peg of hole 10
  EXPECT_EQ(t.text(10, 38, 4), "████");
  EXPECT_EQ(t.text(11, 38, 4), "████");
  EXPECT_EQ(t.h.attribute(4, 38), whiteOnBlack);
  EXPECT_EQ(t.h.attribute(10, 38), whiteOnBlack);
  EXPECT_EQ(t.movePanel(), " Move # 2  | Pegs remaining = 31 ");
  EXPECT_EQ(t.entryLine(), waitingForFirstMove);
  EXPECT_TRUE(t.h.platform.tones().empty());
}

TEST(PegsolSession, EntriesAreEditedBeforeEnterTakesThem) {
  Session s;
  s.h.platform.type(" 4\b5\r");  // 4, Backspace, 5: hole 5
  s.runUntilWaiting();
  EXPECT_EQ(s.h.attribute(4, 38), blinkingBrownOnBlack);
  EXPECT_EQ(s.h.attribute(4, 32), whiteOnBlack);
  EXPECT_EQ(s.entryLine(), "Move to ? " + std::string(15, ' '));
}

struct Refusal {
  const char* name;
  const char* keys;                 // after the key that leaves the title screen
  const char* movePanel;            // unchanged by the refusal
  int selectedRow, selectedColumn;  // a peg that was selected and must stop blinking, or 0
};

void PrintTo(const Refusal& r, std::ostream* out) { *out << r.name; }

class PegsolRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(PegsolRefusal, AsksForTheHoleToMoveFromAgain) {
  const Refusal& r = GetParam();
  Session s;
  s.h.platform.type(" ").type(r.keys);
  s.runUntilWaiting();
  EXPECT_EQ(s.buzzes(), 1);
  EXPECT_EQ(s.entryLine(), waitingForFirstMove);
  EXPECT_EQ(s.movePanel(), r.movePanel);
  if (r.selectedRow != 0) {
    EXPECT_EQ(s.h.attribute(r.selectedRow, r.selectedColumn), whiteOnBlack);
  }
  if (std::string(r.movePanel).find("# 1 ") != std::string::npos) {
    EXPECT_EQ(boardRows(s.h.screen()), boardRows(freshBoardScreen()));
  }
}

INSTANTIATE_TEST_SUITE_P(
    PegsolSession, PegsolRefusal,
    testing::Values(Refusal{"EmptyCentreAsFirstHole", "17\r", " Move # 1  | Pegs remaining = 32 ", 0, 0},
                    Refusal{"FirstHoleAboveRange", "34\r", " Move # 1  | Pegs remaining = 32 ", 0, 0},
                    Refusal{"FirstHoleBelowRange", "-1\r", " Move # 1  | Pegs remaining = 32 ", 0, 0},
                    Refusal{"TargetIsTheSelectedPeg", "5\r5\r", " Move # 1  | Pegs remaining = 32 ", 4, 38},
                    Refusal{"TargetHoldsAPeg", "9\r11\r", " Move # 1  | Pegs remaining = 32 ", 7, 32},
                    Refusal{"ZeroAsTarget", "5\r0\r", " Move # 1  | Pegs remaining = 32 ", 4, 38},
                    Refusal{"TargetAboveRange", "5\r40\r", " Move # 1  | Pegs remaining = 32 ", 4, 38},
                    Refusal{"NotAJump", "4\r17\r", " Move # 1  | Pegs remaining = 32 ", 4, 32},
                    Refusal{"JumpWrapsFromRowToRow", "15\r17\r13\r15\r", " Move # 2  | Pegs remaining = 31 ", 7, 56},
                    Refusal{"JumpOverAnEmptyHole", "29\r17\r17\r29\r", " Move # 2  | Pegs remaining = 31 ", 10, 38}),
    [](const testing::TestParamInfo<Refusal>& test) { return std::string(test.param.name); });

// The colours of whole screens, cell by cell: what the player sees beyond the texts.
struct ColouredScreen {
  const char* name;
  std::string keys;
  bool programEnds;
  int base;
  std::vector<Stripe> stripes;
};

void PrintTo(const ColouredScreen& c, std::ostream* out) { *out << c.name; }

constexpr int whiteOnBlue = 1 * 16 + 15;
constexpr int blinkingRedOnGrey = 128 + 7 * 16 + 4;

// The move panel as it stands once " Pegs remaining = 32 " has been shown: the
// shorter counts of later moves leave its last cell in the panel's colours.
std::vector<Stripe> movePanel(int lastColumnOfMove) {
  return {{16, 50, lastColumnOfMove, blueOnGrey}, {17, 50, 70, blueOnGrey}};
}

std::vector<Stripe> plus(std::vector<Stripe> stripes, const std::vector<Stripe>& more) {
  stripes.insert(stripes.end(), more.begin(), more.end());
  return stripes;
}

std::vector<ColouredScreen> colouredScreens() {
  const std::string perfect = " " + typed(*pegsol_tests::solveForLastPeg(true));
  const std::string elsewhere = " " + typed(*pegsol_tests::solveForLastPeg(false));
  const std::vector<Stripe> doneIt = {{22, 26, 51, blinkingRedOnGrey}};
  const std::vector<Stripe> perfectGame = {{23, 24, 53, blinkingRedOnGrey}};
  return {
      {"TitleAllWhiteOnBlue", "", false, whiteOnBlue, {}},
      {"GameStartWhiteOnBlackButThePanel", " ", false, whiteOnBlack, movePanel(59)},
      // The peg's block and the two blanks its picture ends with.
      {"SelectedPegBlinks", " 5\r", false, whiteOnBlack,
       plus(movePanel(59), {{4, 38, 43, blinkingBrownOnBlack}, {5, 38, 41, blinkingBrownOnBlack}})},
      {"RefusedSelectionStopsBlinking", " 5\r5\r", false, whiteOnBlack, movePanel(59)},
      {"PerfectGameBothMessages", perfect, true, whiteOnBlack, plus(plus(movePanel(60), doneIt), perfectGame)},
      {"LastPegElsewhereOneMessage", elsewhere, true, whiteOnBlack, plus(movePanel(60), doneIt)},
  };
}

class PegsolColours : public testing::TestWithParam<ColouredScreen> {};

TEST_P(PegsolColours, EveryCellHasItsColour) {
  const ColouredScreen& c = GetParam();
  Session s;
  s.h.platform.type(c.keys);
  if (c.programEnds) {
    EXPECT_EQ(s.runToEnd(), 0);
  } else {
    s.runUntilWaiting();
  }
  EXPECT_EQ(cellsInWrongColours(s.h, c.base, c.stripes), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    PegsolSession, PegsolColours, testing::ValuesIn(colouredScreens()),
    [](const testing::TestParamInfo<ColouredScreen>& test) { return std::string(test.param.name); });

TEST(PegsolSession, NinetyNineRestartsWithAFreshBoardAtEitherEntry) {
  for (const char* keys : {" 5\r17\r99\r", " 5\r17\r9\r99\r", " 99\r"}) {
    SCOPED_TRACE(keys);
    Session s;
    s.h.platform.type(keys);
    s.runUntilWaiting();
    EXPECT_EQ(s.h.screen(), freshBoardScreen());
    EXPECT_EQ(s.h.attribute(7, 32), whiteOnBlack);  // hole 9, selected in the second case
    EXPECT_EQ(s.buzzes(), 0);
  }
}

TEST(PegsolSession, RestartedGameIsPlayedFromItsFirstMove) {
  Session s;
  s.h.platform.type(" 5\r17\r99\r5\r17\r");
  s.runUntilWaiting();
  EXPECT_EQ(s.movePanel(), " Move # 2  | Pegs remaining = 31 ");
}

TEST(PegsolSession, EscOnTheTitleAndZeroAsFirstHoleEndWithTheNotice) {
  for (const char* keys : {"\x1b", " 0\r", " 5\r17\r0\r"}) {
    SCOPED_TRACE(keys);
    Session s;
    s.h.platform.type(keys);
    EXPECT_EQ(s.runToEnd(), 0);
    EXPECT_TRUE(s.h.platform.finished());
    EXPECT_EQ(s.h.platform.exitCode(), 0);
    EXPECT_EQ(s.h.platform.lockKeys(), 64);  // the notice leaves Caps Lock alone on
    EXPECT_TRUE(s.h.platform.tones().empty()) << "0 leaves without the refusal buzz";
    EXPECT_EQ(s.h.screen().find("QUARN is a puzzle"), std::string::npos);
    EXPECT_EQ(s.h.screen().find("Move from"), std::string::npos);
  }
}

TEST(PegsolSession, PerfectGameEndsWithBothMessagesAndTheBoardLeftInView) {
  const auto moves = pegsol_tests::solveForLastPeg(true);
  ASSERT_TRUE(moves.has_value());
  Session s;
  s.h.platform.type(" ").type(typed(*moves));
  EXPECT_EQ(s.runToEnd(), 0);
  EXPECT_EQ(s.h.platform.keysLeft(), 0u);
  EXPECT_EQ(s.text(22, 26, 26), " **** You DID it !!! **** ");
  EXPECT_EQ(s.text(23, 24, 30), " **** A PERFECT Game !!! **** ");
  EXPECT_EQ(s.h.attribute(22, 26), 128 + 7 * 16 + 4);
  EXPECT_EQ(s.h.attribute(23, 53), 128 + 7 * 16 + 4);
  EXPECT_EQ(s.movePanel(), " Move # 31 | Pegs remaining = 2  ");
  EXPECT_EQ(s.text(10, 38, 4), "████");
  EXPECT_EQ(solidBlockCells(s.h), 8) << "one peg is left";
  EXPECT_EQ(s.h.con.cursorRow(), 23);
  EXPECT_EQ(s.h.con.cursorColumn(), 1);
  EXPECT_EQ(s.h.platform.lockKeys(), 96);  // no notice: Caps Lock and Num Lock stay on

  // The fanfare: notes 20 to 70 at tempo 255, length 48 (6 units, no silence), three
  // times over; the program ends with the last ones still queued, and they are dropped.
  const auto& tones = s.h.platform.tones();
  ASSERT_GT(tones.size(), 102u);
  EXPECT_LT(tones.size(), 153u);
  EXPECT_EQ(s.buzzes(), 0);
  EXPECT_EQ(tones[0].frequency, 196);
  EXPECT_EQ(tones[50].frequency, 3520);
  for (std::size_t i = 0; i < tones.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tones[i].units, 6);
    if (i % 51 != 0) {
      EXPECT_GT(tones[i].frequency, tones[i - 1].frequency);
    }
    if (i >= 51) {
      EXPECT_EQ(tones[i].frequency, tones[i - 51].frequency);
    }
  }
}

TEST(PegsolSession, LastPegElsewhereShowsTheFirstMessageAlone) {
  const auto moves = pegsol_tests::solveForLastPeg(false);
  ASSERT_TRUE(moves.has_value());
  Session s;
  s.h.platform.type(" ").type(typed(*moves));
  EXPECT_EQ(s.runToEnd(), 0);
  EXPECT_EQ(s.text(22, 26, 26), " **** You DID it !!! **** ");
  EXPECT_EQ(s.h.screen().find("PERFECT"), std::string::npos);
  EXPECT_EQ(s.text(10, 38, 4), "┌──┐");
  EXPECT_EQ(s.movePanel(), " Move # 31 | Pegs remaining = 2  ");
}

}  // namespace
