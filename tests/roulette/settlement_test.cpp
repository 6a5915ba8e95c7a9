/*
 * Checks how a spin changes a player's chips, how the results screen lists them, and how the
 * winning number is drawn. The settlement cases set the winning number and the player's state
 * directly, so no keys or drawing are involved before settleBets. The test body here serves the
 * Settling fixture, which is shared: cases instantiated elsewhere in the same test program run
 * through it too, and need a different prefix.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "roulette_test_support.hpp"

using roulette::Player;
using roulette_testing::bets;
using roulette_testing::cells;
using roulette_testing::GraphicsTable;
using roulette_testing::Settlement;
using roulette_testing::Settling;

namespace {

TEST_P(Settling, GivesTheBalance) {
  GraphicsTable t;
  t.game.playerCount = 1;
  t.game.winningNumber = GetParam().winning;
  t.game.player(1) = GetParam().bets;
  t.game.settleBets(1);
  // The comparison is exact, which the case at 2^24 depends on. Singles are 2 apart above
  // 16777216, so adding 1 gives a tie that rounds back, twice. Adding both wins at once would give
  // 16777218. The product 3 x (1.0f / 3) must be rounded to a single too: kept in double it is
  // slightly above 1, and the sum would round up.
  EXPECT_EQ(t.game.player(1).chips, GetParam().chipsAfter);
}

// A win adds 35, 2 or 3 times the amount and does not take the stake off first; a loss takes the
// amount once. ZeroWithAllThree is 100 + 70 - 5 - 3 = 162. Letters match in either case but as the
// whole entry, so "Even" loses on 26. An unused bet has amount 0 and changes nothing, win or lose.
INSTANTIATE_TEST_SUITE_P(
    Roulette, Settling,
    ::testing::Values(
        // 17 with 10 on 17, "o" with 5, "S" with 20: +350, +10, +60
        Settlement{"NumberWinsThirtyFiveTimes", 17, bets(100, 17, 10, "", 0, "", 0), 450},
        Settlement{"OddWinsTwice", 17, bets(100, 0, 0, "o", 5, "", 0), 110},
        Settlement{"SecondBlockWinsThreeTimes", 17, bets(100, 0, 0, "", 0, "S", 20), 160},
        Settlement{"AllThreeWin", 17, bets(100, 17, 10, "o", 5, "S", 20), 520},
        // 26 with the same bets: -10, -5, -20
        Settlement{"NumberLoses", 26, bets(100, 17, 10, "", 0, "", 0), 90},
        Settlement{"OddLosesOnEven", 26, bets(100, 0, 0, "o", 5, "", 0), 95},
        Settlement{"SecondBlockLosesInThird", 26, bets(100, 0, 0, "", 0, "S", 20), 80},
        Settlement{"AllThreeLose", 26, bets(100, 17, 10, "o", 5, "S", 20), 65},
        // the zero: Enter at NUMBER bets on it, every side bet loses
        Settlement{"ZeroPaysTheEnterBet", 0, bets(100, 0, 2, "", 0, "", 0), 170},
        Settlement{"ZeroTakesEven", 0, bets(100, 0, 0, "E", 5, "", 0), 95},
        Settlement{"ZeroTakesOdd", 0, bets(100, 0, 0, "o", 5, "", 0), 95},
        Settlement{"ZeroTakesTheFirstBlock", 0, bets(100, 0, 0, "", 0, "F", 3), 97},
        Settlement{"ZeroWithAllThree", 0, bets(100, 0, 2, "e", 5, "f", 3), 162},
        // side bets with no letter are lost whatever comes up
        Settlement{"NoLetterLoses", 17, bets(100, 0, 0, "", 15, "", 0), 85},
        Settlement{"EvenSpelledOutLoses", 26, bets(100, 0, 0, "Even", 15, "", 0), 85},
        Settlement{"BlockWithNoLetterLoses", 30, bets(100, 0, 0, "", 0, "x", 15), 85},
        Settlement{"LettersOfTheOtherBlocksLose", 30, bets(100, 0, 0, "", 0, "s", 15), 85},
        Settlement{"ThirdBlock", 36, bets(100, 0, 0, "e", 1, "t", 1), 105},
        Settlement{"FirstBlockEdge", 12, bets(100, 0, 0, "", 0, "F", 1), 103},
        Settlement{"SecondBlockEdge", 13, bets(100, 0, 0, "O", 1, "s", 1), 105},
        Settlement{"SecondBlockTopEdge", 24, bets(100, 0, 0, "", 0, "S", 1), 103},
        Settlement{"ThirdBlockEdge", 25, bets(100, 0, 0, "", 0, "t", 1), 103},
        Settlement{"FirstBlockLosesAtThirteen", 13, bets(100, 0, 0, "", 0, "F", 1), 99},
        Settlement{"SecondBlockLosesAtTwentyFive", 25, bets(100, 0, 0, "", 0, "s", 1), 99},
        // amounts as typed
        Settlement{"LosingMoreThanHeHas", 17, bets(100, 5, 300, "", 0, "", 0), -200},
        Settlement{"NegativeAmountTurnsALossIntoAGain", 17, bets(100, 5, -10, "", 0, "", 0), 110},
        Settlement{"NegativeAmountTurnsAWinIntoALoss", 17, bets(100, 17, -10, "", 0, "", 0), -250},
        Settlement{"FractionalAmount", 17, bets(100, 17, 0.5f, "", 0, "", 0), 117.5f},
        Settlement{"FractionalNumberNeverWins", 17, bets(100, 17.5f, 10, "", 0, "", 0), 90},
        Settlement{"NumberAboveTheWheelNeverWins", 36, bets(100, 40, 10, "", 0, "", 0), 90},
        // balances are single precision after every step: two wins of 1 are lost on 2^24
        Settlement{"SinglePrecisionBalances", 17, bets(16777216, 0, 0, "o", 0.5f, "s", 1.0f / 3), 16777216}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Roulette, ResultsListTheChipsAndTheWinningBets) {
  GraphicsTable t;
  t.game.playerCount = 2;
  t.game.player(1).chips = 450;
  t.game.player(2).chips = -200;
  t.game.winningNumber = 17;
  t.game.showResults();
  EXPECT_EQ(cells(t, 19, 1, 20), "PLAYER    CHIPS LEFT");
  EXPECT_EQ(cells(t, 20, 1, 20), "# 1            450  ");
  // The minus stands in the sign place at column 15, so the digits begin at column 16 as they do
  // for player 1.
  EXPECT_EQ(cells(t, 21, 1, 20), "# 2           -200  ");
  EXPECT_EQ(cells(t, 19, 41, 20), "THE WINNING BETS ARE");
  EXPECT_EQ(cells(t, 21, 35, 4), "# 17");
  EXPECT_EQ(cells(t, 21, 47, 4), "ODD ");
  EXPECT_EQ(cells(t, 21, 58, 9), "2nd THIRD");
}

// Zero divides by two but counts as neither even nor odd here, and it lies in no block of twelve.
TEST(Roulette, ResultsForTheZeroReadNoneTwice) {
  GraphicsTable t;
  t.game.playerCount = 1;
  t.game.player(1).chips = 170;
  t.game.winningNumber = 0;
  t.game.showResults();
  EXPECT_EQ(cells(t, 21, 35, 3), "# 0");
  EXPECT_EQ(cells(t, 21, 47, 4), "NONE");
  EXPECT_EQ(cells(t, 21, 58, 5), "NONE ");
}

TEST(Roulette, ResultsForAnEvenNumber) {
  GraphicsTable t;
  t.game.playerCount = 0.5f;  // nobody seated: the list is empty
  t.game.winningNumber = 26;
  t.game.showResults();
  EXPECT_EQ(cells(t, 20, 1, 10), "          ");
  EXPECT_EQ(cells(t, 21, 47, 4), "EVEN");
  EXPECT_EQ(cells(t, 21, 58, 9), "3rd THIRD");
}

TEST(Roulette, WinningNumberIsDrawnFromASeedTakenFromTheClock) {
  GraphicsTable t;
  for (int spin = 0; spin < 3; ++spin) {
    // The clock is read before the draw so that the same seed can be used again below. Reseeding
    // restarts the sequence, and its first value must give the same number: 0.5 would give
    // floor(18.5) = 18. A unit value below 1 keeps the result at 36 or less.
    const float now = t.con.secondsSinceMidnight();
    t.game.drawWinningNumber();
    t.con.randomize(now);
    EXPECT_EQ(t.game.winningNumber, std::floor(t.con.randomUnit() * 37.0));
    EXPECT_GE(t.game.winningNumber, 0);
    EXPECT_LE(t.game.winningNumber, 36);
    t.game.turnWheel();  // time passes between spins
  }
}

}  // namespace
