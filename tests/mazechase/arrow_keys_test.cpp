// Each arrow key steers the face its own way: the key is taken after the
// figures have moved, and the face takes the new way at its next step.
#include "maze_fixture.hpp"

namespace mazechase_test {
namespace {

using ArrowKeys = MazeFixture;

TEST_F(ArrowKeys, EachArrowTurnsTheFaceItsOwnWayFromAStandstill) {
  struct Case {
    int scanCode;
    const char* key;
    int direction;  // 1 right, 2 up, 3 left, 4 down
    int step;       // added to the cell offset
  };
  const Case cases[] = {{72, "Up", 2, -160}, {75, "Left", 3, -2}, {77, "Right", 1, 2}, {80, "Down", 4, 160}};
  for (const Case& c : cases) {
    con.clearScreen();  // nothing but blanks: every way is open
    game = mazechase::MazeGame{};
    game.figureCount = 1;
    place(1, 12, 40, mazechase::stopped);
    const int start = cellOffset(12, 40);
    h.platform.extended(c.scanCode);
    mazechase::playCycle(con, game);  // stopped: not moved; the key is taken
    EXPECT_EQ(game.player().direction, c.direction) << c.key;
    EXPECT_EQ(game.player().position, start) << c.key;
    mazechase::playCycle(con, game);
    EXPECT_EQ(game.player().position, start + c.step) << c.key;
    EXPECT_EQ(con.readScreenByte(start + c.step), 2) << c.key << ": the face is in the new cell";
    EXPECT_EQ(con.readScreenByte(start), 32) << c.key;
  }
}

TEST_F(ArrowKeys, AKeyTurnsAMovingFaceAtItsNextStep) {
  con.clearScreen();
  game.figureCount = 1;
  place(1, 12, 40, mazechase::right);
  const int start = cellOffset(12, 40);
  // Down, then Left, Up and Right: one key a cycle, each taken after the step.
  h.platform.extended(80).extended(75).extended(72).extended(77);
  const int expected[] = {start + 2, start + 2 + 160, start + 160, start};
  for (int cycle = 0; cycle < 4; ++cycle) {
    mazechase::playCycle(con, game);
    EXPECT_EQ(game.player().position, expected[cycle]) << "cycle " << cycle + 1;
  }
  EXPECT_EQ(game.player().direction, 1);
}

}  // namespace
}  // namespace mazechase_test
