// Cycles driven one by one: steps, walls, the tunnel and the pace.
#include "maze_fixture.hpp"

namespace mazechase_test {
namespace {

using mazechase::CycleEnd;
using mazechase::playCycle;

using MazeMovement = MazeFixture;

TEST_F(MazeMovement, FirstStepEatsTheDotRightOfTheStartAndBlanksTheStartUncounted) {
  game.figureCount = 1;
  ASSERT_EQ(code(16, 40), mazechase::dotCode);
  const auto before = tick();
  EXPECT_EQ(playCycle(con, game), CycleEnd::goOn);
  EXPECT_EQ(tick() - before, 1);
  EXPECT_EQ(code(16, 41), 2);
  EXPECT_EQ(attr(16, 41), 15);
  // The start cell holds a dot, but the player counts it as blank ground. It disappears when the
  // player steps off, while score and dotsEaten show the one dot at column 41.
  EXPECT_EQ(code(16, 40), 32);
  EXPECT_EQ(game.score, 1.0f);
  EXPECT_EQ(game.dotsEaten, 1);
  EXPECT_EQ(h.row(1).substr(0, 9), "Score  1 ");
  letSoundPlay(10);
  // Frequency 0 is silence. The six parts last 102 units, about a quarter of a second, well within
  // the 10 ticks played.
  const std::vector<std::pair<int, int>> chirp = {{104, 22}, {0, 3}, {0, 26}, {65, 22}, {0, 3}, {0, 26}};
  EXPECT_EQ(tonesPlayed(), chirp);
}

TEST_F(MazeMovement, UpAtTheStartCellStopsThePlayerUntilAnotherArrow) {
  game.figureCount = 2;                  // one ghost, far away at the bottom
  // A key is taken after the player's move, so it steers the following cycle.
  h.platform.extended(75).extended(72);  // Left, then Up: taken one per cycle
  playCycle(con, game);                  // right onto column 41, takes Left
  playCycle(con, game);                  // back to column 40, takes Up
  ASSERT_EQ(game.player().position, 2478);
  const auto before = tick();
  playCycle(con, game);  // walls above and below: stops and is drawn again in its cell
  // One tick for the player drawn again as it stops and one for the ghost. Once stopped, the
  // player is no longer drawn, and the five cycles below cost five ticks.
  EXPECT_EQ(tick() - before, 2);
  EXPECT_EQ(game.player().direction, mazechase::stopped);
  EXPECT_EQ(game.player().position, 2478);
  EXPECT_EQ(code(16, 40), 2);
  EXPECT_EQ(attr(16, 40), 15);
  EXPECT_TRUE(mazechase::isWall(code(15, 40)));
  EXPECT_TRUE(mazechase::isWall(code(17, 40)));
  const auto stoppedAt = tick();
  const float score = game.score;
  for (int i = 0; i < 5; ++i) playCycle(con, game);
  EXPECT_EQ(tick() - stoppedAt, 5) << "only the ghost is drawn";
  EXPECT_EQ(game.player().position, 2478);
  EXPECT_EQ(code(16, 40), 2);
  EXPECT_EQ(game.score, score);
  h.platform.extended(77);
  playCycle(con, game);  // takes Right
  // The cycle before took the key while the player still stood; this one makes the step.
  playCycle(con, game);
  EXPECT_EQ(game.player().position, cellOffset(16, 41));
}

TEST_F(MazeMovement, PlayerGoesThroughTheTunnelBothWays) {
  game.figureCount = 1;
  place(1, 14, 20, mazechase::left);
  playCycle(con, game);
  EXPECT_EQ(game.player().position, 2198);
  EXPECT_EQ(code(14, 60), 2);
  EXPECT_EQ(code(14, 20), 32);
  // The cell outside the tunnel mouth must stay blank: the player jumps from column 20 straight to
  // column 60 without being drawn in between.
  EXPECT_EQ(code(14, 19), 32);
  // The player still heads left after the jump, so it is turned round to enter from the other
  // side.
  game.player().direction = mazechase::right;
  playCycle(con, game);
  EXPECT_EQ(game.player().position, 2118);
  EXPECT_EQ(code(14, 20), 2);
  EXPECT_EQ(code(14, 60), 32);
  EXPECT_EQ(code(14, 61), 32);
}

TEST_F(MazeMovement, GhostGoesThroughTheTunnelBothWaysAndLeavesTheDots) {
  game.figureCount = 2;
  place(1, 16, 40, mazechase::stopped);
  place(2, 14, 20, mazechase::left);
  playCycle(con, game);
  EXPECT_EQ(game.figure(2).position, 2198);
  EXPECT_EQ(code(14, 60), 3);
  EXPECT_EQ(code(14, 20), mazechase::dotCode);
  // The ghost saves the dot it covers on arrival; the next step puts it back at column 60.
  EXPECT_EQ(game.figure(2).underCode, mazechase::dotCode);
  game.figure(2).direction = mazechase::right;
  playCycle(con, game);
  EXPECT_EQ(game.figure(2).position, 2118);
  EXPECT_EQ(code(14, 20), 3);
  EXPECT_EQ(code(14, 60), mazechase::dotCode);
}

TEST_F(MazeMovement, AGhostOverAnotherGhostKeepsWhatThatOneCovers) {
  game.figureCount = 3;
  place(1, 16, 40, mazechase::stopped);
  // Figure numbers are one above ghost numbers, as the player is figure 1. This ghost is placed
  // first and stopped, so the pill is saved in its record and it is not drawn again.
  place(3, 18, 26, mazechase::stopped);  // ghost 2 stands on the pill
  place(2, 18, 25, mazechase::right);    // ghost 1 runs onto it
  playCycle(con, game);
  EXPECT_EQ(code(18, 26), 3) << "ghost 1 covers ghost 2";
  // The running ghost takes over the pill and its attribute 15 from the covered ghost's record.
  // Had it saved the glyph on the screen, stepping off would leave a false ghost behind.
  EXPECT_EQ(game.figure(2).underCode, mazechase::pillCode);
  EXPECT_EQ(game.figure(2).underAttr, 15);
  playCycle(con, game);
  EXPECT_EQ(code(18, 27), 3);
  EXPECT_EQ(code(18, 26), mazechase::pillCode) << "the pill comes back, not ghost 2's glyph";
  EXPECT_EQ(attr(18, 26), 15);
  EXPECT_EQ(code(18, 25), mazechase::dotCode);
}

// The speed of play follows from this: a cycle with the player and four moving ghosts lasts 5
// ticks, one with a single ghost 2.
TEST_F(MazeMovement, EveryFigureDrawnCostsOneTick) {
  for (int figures = 2; figures <= 5; ++figures) {
    game.figureCount = figures;
    const auto before = tick();
    playCycle(con, game);
    EXPECT_EQ(tick() - before, figures) << figures;
  }
}

TEST(MazePace, TheWaitForATickWaitsOneTickAtAnyTimeOfDayAndAcrossMidnight) {
  const console::platform::Micros oneTick = 54926;                 // 65536/1193180 s, rounded up
  // The last start is one millisecond before midnight, where the tick count of the day starts over
  // and a wait for a higher number would not end.
  for (double start : {9.0 * 3600, 23.5 * 3600, 86400 - 0.001}) {  // the last: in the day's last tick
    testing_support::HeadlessConsole h(testing_support::seconds(start));
    const auto startedAt = h.platform.now();
    mazechase::waitForTick(h.con);
    const auto waited = h.platform.now() - startedAt;
    // The wait lasts until the next tick begins, so it may be much shorter than a whole tick but
    // not zero.
    EXPECT_GT(waited, 0) << start;
    EXPECT_LE(waited, oneTick) << start;
  }
}

TEST_F(MazeMovement, EscEndsPlay) {
  game.figureCount = 2;
  h.platform.type("\x1b");
  EXPECT_EQ(playCycle(con, game), CycleEnd::left);
}

TEST_F(MazeMovement, OtherKeysAreIgnoredAndOneKeyIsTakenPerCycle) {
  game.figureCount = 1;
  // The letter and key 59 each use up a cycle without effect, the third cycle takes Up, and Down
  // is still waiting at the end.
  h.platform.type("x").extended(59).extended(72).extended(80);
  playCycle(con, game);
  EXPECT_EQ(game.player().direction, mazechase::right);
  playCycle(con, game);
  EXPECT_EQ(game.player().direction, mazechase::right);
  playCycle(con, game);
  EXPECT_EQ(game.player().direction, mazechase::up);
  EXPECT_EQ(h.platform.keysLeft(), 1u);
}

TEST_F(MazeMovement, GhostsStartUndrawnAndCoverNothingAtTheirFirstStep) {
  game.figureCount = 5;
  EXPECT_EQ(count(3) + count(4) + count(5) + count(6), 0);
  playCycle(con, game);
  EXPECT_EQ(code(24, 58), 3);
  EXPECT_EQ(code(24, 24), 4);
  EXPECT_EQ(code(2, 54), 5);
  EXPECT_EQ(code(2, 24), 6);
  // Nothing was drawn on the start cells, so the first step must not write anything back there.
  // Restoring a saved item that was never read would wipe out these dots.
  for (auto [r, c] : {std::pair{24, 57}, {24, 25}, {2, 55}, {2, 23}}) EXPECT_EQ(code(r, c), mazechase::dotCode);
}

}  // namespace
}  // namespace mazechase_test
