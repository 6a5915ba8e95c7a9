/*
 * Plays roulette sessions from scripted keystrokes on a headless console and compares the cells,
 * chips and screen mode that result. Keys are queued first; then the whole game runs through
 * runRoulette, or its steps are called on a RouletteGame in the order a session needs: count,
 * chips, graphics mode, bets, spin, results, play-again question. Where a question has to be seen
 * waiting, the script ends at that entry, and the expected ScriptExhausted leaves the prompt on
 * the screen. Substrings of row() count columns from 0, cells() from 1.
 */
#include <gtest/gtest.h>

#include "support/case_names.hpp"

#include <cmath>
#include <string>

#include "roulette/roulette_game.hpp"
#include "roulette_test_support.hpp"

using console::Console;
using console::ScreenMode;
using roulette::RouletteGame;
using roulette_testing::cells;
using testing_support::HeadlessConsole;

namespace {

// One player's bets: number, amount, odd or even, amount, block, amount.
std::string betKeys(const std::string& number, const std::string& amount) {
  // The first of the last five Enters ends the amount; the other four leave both side bets and
  // their amounts empty. An empty amount counts as zero, so these keys change the chips by the
  // number bet alone.
  return number + "\r" + amount + "\r\r\r\r\r";
}

bool graphicsEverShown(HeadlessConsole& h) {
  // switching to the graphics mode clears the surface's text grid to spaces
  return console::consoleState(h.con).graphics.cellText[0] != 0;
}

TEST(RouletteSession, RulesScreenAndTheCountPrompt) {
  HeadlessConsole h;
  h.platform.type("0\r");
  h.run([&](Console& c) {
    RouletteGame game(c);
    game.showRules();
    EXPECT_EQ(h.row(1).substr(29, 17), "EUROPEAN ROULETTE");
    EXPECT_EQ(h.row(2).substr(0, 26), std::string(26, ' '));
    EXPECT_NE(h.row(2)[26], ' ');
    EXPECT_NE(h.row(3)[20], ' ');
    EXPECT_EQ(h.row(5).substr(0, 10), "    Unlike");
    EXPECT_EQ(h.row(18).substr(0, 20), "go in the hole. How ");
    EXPECT_EQ(cells(h, 21, 10, 22), "0 to end game and exit");
    game.askPlayerCount();
    EXPECT_EQ(cells(h, 20, 10, 30), "NUMBER OF PLAYERS (max. 4)? 0 ");
    EXPECT_EQ(game.playerCount, 0);
  });
  testing_support::expectGolden(h.screen(), "roulette/golden/rules.txt");
}

// The script holds just the zero. A normal return without ScriptExhausted shows that neither chips
// nor bets are asked for after it.
TEST(RouletteSession, CountOfZeroShowsTheNoticeWithoutTheGraphicsScreen) {
  HeadlessConsole h;
  h.platform.type("0\r");
  EXPECT_EQ(h.run(roulette::runRoulette), 0);
  EXPECT_FALSE(graphicsEverShown(h));
  EXPECT_EQ(h.con.screenMode(), ScreenMode::text);
  EXPECT_NE(h.screen().find("Distribution Encouraged!"), std::string::npos) << h.screen();
  EXPECT_EQ(h.screen().find("EUROPEAN ROULETTE"), std::string::npos);
}

TEST(RouletteSession, CountAboveFourIsAskedAgain) {
  HeadlessConsole h;
  h.platform.type("5\r1\r");
  h.run([&](Console& c) {
    RouletteGame game(c);
    game.askPlayerCount();
    EXPECT_EQ(game.playerCount, 1);
    EXPECT_EQ(cells(h, 20, 10, 30), "NUMBER OF PLAYERS (max. 4)? 1 ");
    EXPECT_EQ(h.row(20).substr(40), std::string(40, ' '));
  });
  EXPECT_EQ(h.platform.bells().size(), 1u);
}

struct CountCase {
  const char* typed;
  int seated;
};

class PlayerCounts : public ::testing::TestWithParam<CountCase> {};

// A fraction is accepted as a count, and player n has a seat while n is not above it: with 2.5,
// players 1 and 2 sit and 3 does not; with 0.5 not even player 1 does.
TEST_P(PlayerCounts, SeatPlayersWhileTheirNumberIsNotAboveTheCount) {
  HeadlessConsole h;
  h.platform.type(std::string(GetParam().typed) + "\r");
  h.run([&](Console& c) {
    RouletteGame game(c);
    game.askPlayerCount();
    EXPECT_EQ(game.seatedPlayers(), GetParam().seated);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Roulette, PlayerCounts,
    ::testing::Values(CountCase{"1", 1}, CountCase{"2.5", 2}, CountCase{"4", 4}, CountCase{"3.99", 3},
                      CountCase{"0.5", 0}, CountCase{"-1", 0}),
    testing_support::namedCases([](const CountCase& c) { return std::string("typed_") + c.typed; }));

TEST(RouletteSession, ChipsAreCappedAtAThousandAndOtherwiseAsTyped) {
  HeadlessConsole h;
  h.platform.type("4\r1500\r-50\r12.5\r1000\r");
  h.run([&](Console& c) {
    RouletteGame game(c);
    game.showRules();
    game.askPlayerCount();
    game.buyChips();
    EXPECT_EQ(game.player(1).chips, 1000);
    EXPECT_EQ(game.player(2).chips, -50);
    EXPECT_EQ(game.player(3).chips, 12.5f);
    EXPECT_EQ(game.player(4).chips, 1000);
    EXPECT_EQ(cells(h, 22, 10, 35), std::string(35, ' '));
    EXPECT_EQ(cells(h, 23, 10, 35), std::string(35, ' '));
  });
}

TEST(RouletteSession, ChipsAreCappedJustAboveAThousandAndKeptJustBelow) {
  struct Case {
    const char* typed;
    float chips;
  };
  // 1000.5 tells a cap on the typed value from one on its whole part, which would let it through.
  // The console is new for each case because the script starts at the player count.
  for (const Case& c : {Case{"1001", 1000}, Case{"1000.5", 1000}, Case{"999.5", 999.5f}, Case{"1000", 1000}}) {
    HeadlessConsole h;
    h.platform.type(std::string("1\r") + c.typed + "\r");
    h.run([&](Console& con) {
      RouletteGame game(con);
      game.askPlayerCount();
      game.buyChips();
      EXPECT_EQ(game.player(1).chips, c.chips) << c.typed;
    });
  }
}

TEST(RouletteSession, ChipsPromptNamesThePlayer) {
  HeadlessConsole h;
  h.platform.type("2\r100\r");
  EXPECT_THROW(h.run([&](Console& c) {
    RouletteGame game(c);
    game.askPlayerCount();
    game.buyChips();
  }),
               console::platform::ScriptExhausted);
  EXPECT_EQ(cells(h, 22, 10, 10), "PLAYER  2 ");
  EXPECT_EQ(cells(h, 23, 10, 28), "HOW MANY CHIPS (max. 1000)? ");
}

TEST(RouletteSession, BetPromptsLineUp) {
  HeadlessConsole h;
  // Five of the six bet entries are typed. Waiting for the last amount keeps takeBets from
  // finishing, which would blank the rows compared below.
  h.platform.type("17\r10\ro\r5\rS\r");
  EXPECT_THROW(h.run([&](Console& c) {
    RouletteGame game(c);
    game.playerCount = 1;
    c.setScreenMode(ScreenMode::graphics);
    game.drawLayout();
    game.takeBets(1);
  }),
               console::platform::ScriptExhausted);
  const auto& text = console::consoleState(h.con).graphics.cellText;
  // Row r starts at index 80 * (r - 1), so row 22 starts at 1680. A cell without a positive code
  // is read as a space.
  const auto rowText = [&](int r) {
    std::string s;
    for (int col = 0; col < 80; ++col)
      s += text[80 * (r - 1) + col] > 0 ? static_cast<char>(text[80 * (r - 1) + col]) : ' ';
    return s;
  };
  EXPECT_EQ(rowText(21).substr(0, 10), "PLAYER  1 ");
  EXPECT_EQ(rowText(22).substr(0, 12), "NUMBER ? 17 ");
  EXPECT_EQ(rowText(23).substr(0, 12), "AMOUNT ? 10 ");
  EXPECT_EQ(rowText(22).substr(19, 20), "(O)dd OR (E)ven ? o ");
  EXPECT_EQ(rowText(23).substr(19, 11), "AMOUNT ? 5 ");
  EXPECT_EQ(rowText(22).substr(42, 33), "(F)irst, (S)econd, or (T)hird ? S");
  EXPECT_EQ(rowText(23).substr(42, 9), "AMOUNT ? ");
}

// After a player's bets the prompt rows are blank up to column 75, where the
// block letter was typed; the results follow, and the play-again question
// stands at row 23, column 35.
TEST(RouletteSession, BetRowsAreClearedAndThePlayAgainQuestionFollows) {
  // The steps of a spin are called one by one because rows 20 to 23 have to be looked at after
  // takeBets clears them and before showResults writes the player list there.
  HeadlessConsole h;
  h.platform.type("1\r100\r17\r10\ro\r5\rS\r20\r");
  EXPECT_THROW(h.run([&](Console& c) {
    RouletteGame game(c);
    game.askPlayerCount();
    game.buyChips();
    c.setScreenMode(ScreenMode::graphics);
    game.drawLayout();
    c.locate(20, 10);
    c.printString("PLACE YOUR BETS, PLEASE        ");
    game.takeBets(1);
    for (int row = 20; row <= 23; ++row) EXPECT_EQ(cells(h, row, 1, 75), std::string(75, ' ')) << row;
    game.turnWheel();
    game.drawWinningNumber();
    game.showWinningNumber(game.winningNumber);
    game.settleBets(1);
    game.showResults();
    game.askPlayAgain();
  }),
               console::platform::ScriptExhausted);
  EXPECT_EQ(cells(h, 22, 1, 75), std::string(75, ' '));
  EXPECT_EQ(cells(h, 23, 1, 34), std::string(34, ' '));
  EXPECT_EQ(cells(h, 23, 35, 34), "DO YOU WANT TO PLAY AGAIN (Y/N) ? ");
}

TEST(RouletteSession, TwoSpinsCarryTheBalances) {
  HeadlessConsole h;
  h.platform.type("1\r100\r" + betKeys("17", "10") + "y\r" + betKeys("17", "10") + "N\r");
  h.run([&](Console& c) {
    RouletteGame game(c);
    game.showRules();
    game.askPlayerCount();
    game.buyChips();
    c.setScreenMode(ScreenMode::graphics);
    // The winning number is drawn, not scripted, so the expected chips follow it: a hit on 17 adds
    // 35 times 10, a miss takes 10. Two spins from 100 end at 80, 440 or 800.
    float expected = 100;
    for (int spin = 1; spin <= 2; ++spin) {
      game.playSpin();
      expected += game.winningNumber == 17 ? 350 : -10;
      EXPECT_EQ(game.player(1).chips, expected) << spin;
      // Whole numbers: the sign place (a space or "-"), then the digits.
      const std::string balance = (expected < 0 ? "-" : " ") + std::to_string(static_cast<int>(std::fabs(expected)));
      EXPECT_EQ(cells(h, 20, 1, 4), "# 1 ");
      EXPECT_EQ(cells(h, 20, 15, static_cast<int>(balance.size())), balance);
      EXPECT_EQ(game.askPlayAgain(), spin == 1);
      // a second spin starts on a cleared screen: the old marks are gone
      if (spin == 1) {
        // This is the place of 17's label, where the first spin's mark stood. It is blank before
        // the second playSpin, so the clearing belongs to the answer y.
        EXPECT_EQ(h.con.screenCell(10, 55).code, ' ');
      }
    }
  });
  EXPECT_EQ(h.platform.keysLeft(), 0u);
}

struct AgainCase {
  const char* answer;
  bool playsAgain;
};

class PlayAgain : public ::testing::TestWithParam<AgainCase> {};

// The keys of a second spin are queued behind the answer, and what is left of them tells whether
// it was played: none after a yes, all ten after a refusal. They begin with a bet, since count and
// chips are not asked for again.
TEST_P(PlayAgain, OnlyYPlaysAgain) {
  HeadlessConsole h;
  const std::string secondSpin = betKeys("3", "1") + "n\r";
  h.platform.type("1\r100\r" + betKeys("3", "1") + GetParam().answer + "\r" + secondSpin);
  EXPECT_EQ(h.run(roulette::runRoulette), 0);
  EXPECT_EQ(h.platform.keysLeft(), GetParam().playsAgain ? 0u : secondSpin.size());
  EXPECT_TRUE(graphicsEverShown(h));
  EXPECT_EQ(h.con.screenMode(), ScreenMode::text);  // the notice is on the text screen
  EXPECT_NE(h.screen().find("Distribution Encouraged!"), std::string::npos);
}

// Case and surrounding blanks do not matter, but the answer is compared as a whole: "yes" ends the
// game, and so does a bare Enter.
INSTANTIATE_TEST_SUITE_P(
    Roulette, PlayAgain,
    ::testing::Values(AgainCase{"y", true}, AgainCase{"Y", true}, AgainCase{"yes", false}, AgainCase{"N", false},
                      AgainCase{"", false}, AgainCase{" y ", true}),
    testing_support::namedCases([](const AgainCase& c) { return std::string("answer_") + c.answer; }));

// A count of -1 is neither refused like 5 nor taken as the zero that ends the game. With no seat
// filled, chips and bets read no keys, so the play-again question is the first to run out of them.
TEST(RouletteSession, CountBelowOnePlaysSpinsWithNoPlayers) {
  HeadlessConsole h;
  h.platform.type("-1\r");
  EXPECT_THROW(h.run([&](Console& c) {
    RouletteGame game(c);
    game.askPlayerCount();
    game.buyChips();
    c.setScreenMode(ScreenMode::graphics);
    game.playSpin();
    EXPECT_EQ(cells(h, 19, 1, 20), "PLAYER    CHIPS LEFT");
    // no player lines: the bets line of the spin stays, as nobody's turn cleared it
    EXPECT_EQ(cells(h, 20, 10, 23), "PLACE YOUR BETS, PLEASE");
    EXPECT_EQ(cells(h, 21, 35, 1), "#");
    EXPECT_NE(h.row(10).substr(17, 3), "   ");  // the number in the hub
    game.askPlayAgain();
  }),
               console::platform::ScriptExhausted);
}

// 0.5 seats nobody but is not zero, so the graphics screen appears, a spin runs without keys, and
// N answers the play-again question.
TEST(RouletteSession, WholeGameWithNoPlayersEnds) {
  HeadlessConsole h;
  h.platform.type("0.5\rN\r");
  EXPECT_EQ(h.run(roulette::runRoulette), 0);
  EXPECT_EQ(h.platform.keysLeft(), 0u);
  EXPECT_TRUE(graphicsEverShown(h));
}

}  // namespace
