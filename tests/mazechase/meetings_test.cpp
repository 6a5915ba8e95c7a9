// Items eaten, ghosts met, lives lost and screens completed.
#include "maze_fixture.hpp"

namespace mazechase_test {
namespace {

using mazechase::CycleEnd;
using mazechase::left;
using mazechase::playCycle;
using mazechase::right;
using mazechase::stopped;

using MazeMeetings = MazeFixture;

TEST_F(MazeMeetings, APillGivesFortyCyclesOfPowerCountedFromItsOwnCycle) {
  game.figureCount = 2;
  place(1, 18, 25, right);
  playCycle(con, game);
  // The pill sets 40 and the same cycle already counts one down, which leaves 39; ten more cycles
  // leave 29.
  EXPECT_EQ(game.powerCycles, 39);
  EXPECT_EQ(game.score, 1.0f);
  // Turns the offset back into row and column: 2478 / 160 + 1 is row 16, and the remainder 78 / 2
  // + 1 is column 40. The ghost has its power colour in the very cycle of the pill.
  EXPECT_EQ(attr(game.figure(2).position / 160 + 1, game.figure(2).position % 160 / 2 + 1), 120);
  for (int i = 0; i < 10; ++i) playCycle(con, game);
  EXPECT_EQ(game.powerCycles, 29);
}

TEST_F(MazeMeetings, FourGhostsInOnePowerPeriodScoreRisingBonusesAndEndThePower) {
  game.figureCount = 5;
  game.powerCycles = 40;
  place(1, 18, 30, stopped);
  // Ghosts 2 to 5 stand on columns 29 down to 26, so one of them reaches column 30 in each of the
  // four cycles.
  for (int g = 2; g <= 5; ++g) place(g, 18, 31 - g, right);  // in a row, running into the player
  // Running totals: the bonuses are 200, 400, 800 and 1600, doubling with each ghost.
  const float expected[] = {200, 600, 1400, 3000};
  for (float total : expected) {
    EXPECT_EQ(playCycle(con, game), CycleEnd::goOn);
    EXPECT_EQ(game.score, total);
    for (int glyph = 3; glyph <= 6; ++glyph) EXPECT_EQ(count(glyph), 1) << "each ghost is shown once";
  }
  // Four cycles would leave 36 of the 40, so the zero comes from the fourth ghost and not from the
  // countdown.
  EXPECT_EQ(game.powerCycles, 0);
  EXPECT_EQ(game.bonusExponent, 1);
  EXPECT_EQ(game.lives, 4);
  EXPECT_EQ(code(18, 30), 2);
  EXPECT_EQ(h.row(1).substr(0, 12), "Score  3000 ");
  playCycle(con, game);
  for (int g = 2; g <= 5; ++g) {
    const int p = game.figure(g).position;
    EXPECT_EQ(con.readScreenByte(p), game.figure(g).glyph);
    EXPECT_EQ(con.readScreenByte(p + 1), 15) << "normal colours once the power is over";
  }
}

TEST_F(MazeMeetings, AGhostRunningIntoThePlayerUnderPowerGoesHomeAndIsDrawnOnce) {
  game.figureCount = 2;
  game.powerCycles = 10;
  place(1, 18, 30, stopped);
  place(2, 18, 29, right);
  const auto before = tick();
  playCycle(con, game);
  // The stopped player is not drawn, and the ghost is drawn once at home and not also on the
  // player's cell, so the cycle costs a single tick.
  EXPECT_EQ(tick() - before, 1);
  EXPECT_EQ(game.figure(2).position, 1838);
  EXPECT_EQ(game.figure(2).direction, right);
  EXPECT_EQ(count(3), 1);
  EXPECT_EQ(code(12, 40), 3);
  EXPECT_EQ(attr(12, 40), 120);
  EXPECT_EQ(code(18, 29), mazechase::dotCode);  // what it stood on is back
  EXPECT_EQ(code(18, 30), 2);
  EXPECT_EQ(game.lives, 4);
  EXPECT_EQ(game.score, 200.0f);
  letSoundPlay(40);
  // The sweep is 39 short tones from 37 to 797, then 800 held for 396 units. That is 552 units or
  // 1.38 s, and 40 ticks are about 2.2 s, enough to hear it all.
  EXPECT_EQ(tonesPlayed(), sweep(37, 20, 800)) << "a rising sweep";
}

TEST_F(MazeMeetings, ThePlayerEatingAGhostOnAPillGetsThePointsButNoNewPower) {
  game.figureCount = 2;
  game.powerCycles = 10;
  place(1, 18, 25, right);
  place(2, 18, 26, left);
  // place() sets the previous position to the same cell, so the cell the ghost came from has to be
  // given by hand.
  game.figure(2).previousPosition = cellOffset(18, 27);  // it came from the right
  playCycle(con, game);
  // 200 for the ghost and 1 for the pill under it. The power goes from 10 to 9 as in any other
  // cycle, where a fresh pill would have left 39.
  EXPECT_EQ(game.score, 201.0f);
  EXPECT_EQ(game.dotsEaten, 1);
  EXPECT_EQ(game.powerCycles, 9);
  EXPECT_EQ(code(18, 26), 2);
  EXPECT_EQ(code(18, 27), mazechase::pillCode);  // carried to the cell the ghost came from
  // The player moves first and sends the ghost to 1838; the ghost then takes its own turn in the
  // same cycle, one cell or two bytes to the left.
  EXPECT_EQ(game.figure(2).position, 1836);      // home, then one step left
}

TEST_F(MazeMeetings, LosingAllFourLivesBlanksTheSpareFacesOneByOne) {
  game.figureCount = 3;
  mazechase::showLives(con, game.lives, false);
  for (int loss = 1; loss <= 4; ++loss) {
    // A lost life puts the player back at its start cell, so each round sets up the meeting again.
    place(1, 18, 30, stopped);
    place(2, 18, 29, right);
    place(3, 2, 21, right);
    // The key is queued for the last round alone, to show below that the final loss ends the cycle
    // before a key is taken.
    if (loss == 4) h.platform.extended(72);
    const int thirdAt = game.figure(3).position;
    const CycleEnd end = playCycle(con, game);
    EXPECT_EQ(game.lives, 4 - loss);
    // After loss 1 there are 3 lives and 2 spare faces, on columns 68 and 69. Loss 4 makes the
    // limit -1, which again means no face at all.
    for (int c = 68; c <= 70; ++c) EXPECT_EQ(code(1, c), c - 68 < 3 - loss ? 2 : 32) << loss << " " << c;
    EXPECT_EQ(game.player().position, 2478);
    EXPECT_EQ(game.player().direction, right);
    if (loss < 4) {
      EXPECT_EQ(end, CycleEnd::goOn);
      EXPECT_EQ(code(18, 30), 3) << "the ghost stands where the player was";
      EXPECT_NE(game.figure(3).position, thirdAt);
    } else {
      EXPECT_EQ(end, CycleEnd::lost);
      EXPECT_EQ(game.figure(3).position, thirdAt) << "the rest of the cycle is not played";
      EXPECT_EQ(h.platform.keysLeft(), 1u);
    }
  }
}

TEST_F(MazeMeetings, ThePlayerRunningIntoAGhostRestartsAtItsStartCell) {
  game.figureCount = 2;
  place(1, 18, 28, right);
  place(2, 18, 29, left);
  const auto before = tick();
  EXPECT_EQ(playCycle(con, game), CycleEnd::goOn);
  EXPECT_EQ(game.lives, 3);
  EXPECT_EQ(code(16, 40), 2) << "drawn at the start cell";
  EXPECT_EQ(game.player().position, 2478);
  // After the player has gone back to its start, the ghost still takes its turn and steps left
  // onto the cell the player came from.
  EXPECT_EQ(game.figure(2).position, cellOffset(18, 28));
  EXPECT_EQ(count(2), 3) << "the face and the two spare lives";
  EXPECT_EQ(tick() - before, 2);
  letSoundPlay(40);
  // The falling sweep runs from 800 down to 800 - 20 * 38 = 40 and then holds 37.
  EXPECT_EQ(tonesPlayed(), sweep(800, -20, 37)) << "a falling sweep";
}

TEST_F(MazeMeetings, The421stItemCompletesTheScreenAndAbandonsTheCycle) {
  game.figureCount = 2;
  // The dot right of the start cell is the next item, which makes 421.
  game.dotsEaten = 420;
  game.powerCycles = 5;
  game.score = 500;
  mazechase::showScore(con, game.score);
  con.writeScreenByte(cellOffset(2, 21), 32);  // an item eaten on the old screen
  h.platform.extended(72);
  const int ghostAt = game.figure(2).position;
  EXPECT_EQ(playCycle(con, game), CycleEnd::screenComplete);
  EXPECT_EQ(game.screenNumber, 2);
  EXPECT_EQ(game.dotsEaten, 0);
  EXPECT_EQ(game.powerCycles, 0);
  EXPECT_EQ(game.score, 501.0f);
  EXPECT_EQ(game.figure(2).position, ghostAt) << "the ghost did not move";
  EXPECT_EQ(h.platform.keysLeft(), 1u) << "no key was taken";
  EXPECT_NE(h.row(24).find("Screen 2 "), std::string::npos);
  EXPECT_EQ(h.row(1).substr(0, 11), "Score  501 ");
  EXPECT_EQ(count(mazechase::dotCode), 419);
  EXPECT_EQ(count(mazechase::pillCode), 4);
  // Four lives give three spare faces; a fourth glyph would be the player drawn onto the new maze
  // too early.
  EXPECT_EQ(count(2), 3) << "only the spare faces on row 1";

  // playCycle draws the new maze but leaves the figures to its caller, so beginScreen has to come
  // before the next cycle.
  mazechase::beginScreen(con, game);
  EXPECT_EQ(playCycle(con, game), CycleEnd::goOn);
  EXPECT_EQ(game.score, 503.0f) << "two points an item on screen 2";
  EXPECT_EQ(code(16, 41), 2);
  EXPECT_EQ(code(16, 40), 32);
}

TEST_F(MazeMeetings, The420thItemLeavesTheScreenInPlay) {
  game.figureCount = 2;
  // One item more makes 420, one short of the end of the screen.
  game.dotsEaten = 419;
  game.score = 500;
  EXPECT_EQ(playCycle(con, game), CycleEnd::goOn);
  EXPECT_EQ(game.dotsEaten, 420);
  EXPECT_EQ(game.screenNumber, 1);
  EXPECT_EQ(game.score, 501.0f);
  EXPECT_EQ(h.row(24).find("Screen 2 "), std::string::npos);
}

TEST_F(MazeMeetings, StartScreenGoesOnToTheNextScreenUntilEsc) {
  game.figureCount = 2;
  game.dotsEaten = 420;
  // The completing cycle takes no key, so Esc waits until the first cycle of screen 2, after its
  // dot is eaten. The score is 1 + 2 = 3.
  h.platform.type("\x1b");
  EXPECT_EQ(mazechase::startScreen(con, game), mazechase::PlayOutcome::left);
  EXPECT_EQ(game.screenNumber, 2);
  EXPECT_EQ(game.score, 3.0f) << "one item on screen 1, one on screen 2";
  EXPECT_EQ(game.dotsEaten, 1);
}

}  // namespace
}  // namespace mazechase_test
