// Bets near the largest single: the balance is held at +-3.402823E+38 and
// never becomes Inf or NaN, spin after spin.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "roulette_test_support.hpp"

namespace {

using roulette::Player;
using roulette_testing::bets;
using roulette_testing::cells;
using roulette_testing::GraphicsTable;
using roulette_testing::Settlement;
using roulette_testing::Settling;

INSTANTIATE_TEST_SUITE_P(
    HeldAtTheLargestSingle, Settling,
    ::testing::Values(
        // 17 comes up: three losing bets of 3E38 go down to the largest negative single and stay
        Settlement{"ThreeLossesAreHeldAtTheNegativeLimit", 17, bets(0, 5, 3e38f, "E", 3e38f, "F", 3e38f), -FLT_MAX},
        Settlement{"OneLossIsJustTheAmount", 17, bets(0, 5, 3e38f, "", 0, "", 0), -3e38f},
        // 35 x 1E37 is beyond the largest single: the win is held there
        Settlement{"ANumberWinIsHeldAtTheLimit", 17, bets(0, 17, 1e37f, "", 0, "", 0), FLT_MAX},
        Settlement{"TwoSideWinsAreHeldAtTheLimit", 17, bets(0, 0, 0, "o", 1.7e38f, "S", 1.2e38f), FLT_MAX},
        // from the limit a loss comes off as usual
        Settlement{"ALossComesOffTheLimit", 17, bets(FLT_MAX, 5, 1e38f, "", 0, "", 0), FLT_MAX - 1e38f},
        // a held win against a held debt: no infinity minus infinity
        Settlement{"AHeldWinMeetsAHeldDebt", 17, bets(-FLT_MAX, 17, 1e37f, "", 0, "", 0), 0.0f},
        // negative amounts turn the losses into gains, held on the other side
        Settlement{"NegativeAmountsAreHeldAtThePositiveLimit", 26, bets(0, 5, -3e38f, "o", -3e38f, "", 0), FLT_MAX},
        Settlement{"TheZeroTakesEverySideBet", 0, bets(-3e38f, 0, 0, "E", 3e38f, "F", 3e38f), -FLT_MAX}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Roulette, SpinAfterSpinTheBalanceStaysANumber) {
  GraphicsTable t;
  t.game.playerCount = 1;
  Player& p = t.game.player(1);
  p.chips = 1000;
  for (int spin = 0; spin < 6; ++spin) {
    p.numberBet = 5;
    p.numberAmount = 3e38f;
    p.oddEvenBet = "E";
    p.oddEvenAmount = 3e38f;
    p.thirdBet = "";
    p.thirdAmount = 3e38f;
    t.game.winningNumber = 17;
    t.game.settleBets(1);
    EXPECT_EQ(p.chips, -FLT_MAX) << "spin " << spin;
  }
  t.game.showResults();
  // the balance begins at column 15, its sign place first
  EXPECT_EQ(cells(t, 20, 1, 30), "# 1" + std::string(11, ' ') + "-3.402823E+38   ");
}

}  // namespace
