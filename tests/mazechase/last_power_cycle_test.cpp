// The last cycle of a pill's power is still a cycle of power: ghosts are drawn
// frightened, flee and are eaten in it, and the power is over after it. The
// fourth ghost eaten leaves exactly that one cycle.
#include "maze_fixture.hpp"

namespace mazechase_test {
namespace {

using mazechase::playCycle;

constexpr int frightened = 120, normal = 15;

using LastPowerCycle = MazeFixture;

TEST_F(LastPowerCycle, AGhostIsDrawnFrightenedInTheLastCycleAndNormallyAfterIt) {
  con.clearScreen();
  game.figureCount = 2;
  game.powerCycles = 1;
  game.bonusExponent = 3;
  place(1, 24, 70, mazechase::stopped);
  place(2, 8, 10, mazechase::right);
  playCycle(con, game);
  EXPECT_EQ(code(8, 11), 3);
  EXPECT_EQ(attr(8, 11), frightened);
  EXPECT_EQ(game.powerCycles, 0);
  EXPECT_EQ(game.bonusExponent, 3) << "returns to 1 only after a cycle without power";
  playCycle(con, game);
  EXPECT_EQ(code(8, 12), 3);
  EXPECT_EQ(attr(8, 12), normal);
  EXPECT_EQ(game.powerCycles, 0);
  EXPECT_EQ(game.bonusExponent, 1);
}

TEST_F(LastPowerCycle, AGhostMeetingThePlayerInTheLastCycleIsEaten) {
  con.clearScreen();
  game.figureCount = 2;
  game.powerCycles = 1;
  place(1, 8, 20, mazechase::stopped);
  place(2, 8, 19, mazechase::right);
  const auto before = tick();
  playCycle(con, game);
  EXPECT_EQ(tick() - before, 1) << "drawn once, at its home cell";
  EXPECT_EQ(game.lives, 4);
  EXPECT_EQ(game.score, 200.0f);
  EXPECT_EQ(game.figure(2).position, cellOffset(12, 40));
  EXPECT_EQ(code(8, 20), 2) << "the face stays; the ghost is not drawn over it";
  EXPECT_EQ(code(12, 40), 3);
  EXPECT_EQ(attr(12, 40), frightened);
}

TEST_F(LastPowerCycle, TheFourthGhostEatenLeavesTheRestOfItsCycleUnderPower) {
  con.clearScreen();
  game.figureCount = 4;
  game.powerCycles = 30;
  game.bonusExponent = 4;  // three ghosts eaten already
  place(1, 8, 20, mazechase::right);
  place(2, 8, 21, mazechase::stopped);  // the fourth: the face runs into it
  place(3, 20, 10, mazechase::right);   // moves on, after the player
  place(4, 8, 22, mazechase::left);     // runs into the face where it now is
  playCycle(con, game);
  EXPECT_EQ(game.score, 1600.0f + 200.0f) << "the fourth ghost, then the first of a new count";
  EXPECT_EQ(game.lives, 4);
  EXPECT_EQ(code(8, 21), 2);
  EXPECT_EQ(attr(8, 21), normal);
  EXPECT_EQ(code(20, 11), 4);
  EXPECT_EQ(attr(20, 11), frightened) << "the power lasts to the end of the cycle";
  EXPECT_EQ(game.figure(4).position, cellOffset(12, 40));
  EXPECT_EQ(game.powerCycles, 0);
  playCycle(con, game);
  EXPECT_EQ(code(20, 12), 4);
  EXPECT_EQ(attr(20, 12), normal);
  EXPECT_EQ(game.bonusExponent, 1);
}

}  // namespace
}  // namespace mazechase_test
