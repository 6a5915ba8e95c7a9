// A ghost at a wall: by chance, by chase, and in flight under power.
#include "maze_fixture.hpp"

namespace mazechase_test {
namespace {

using mazechase::down;
using mazechase::left;
using mazechase::right;
using mazechase::up;

// The seeds of the sixty seconds of a minute: the tens digit is the low byte.
std::vector<int> allSeeds() {
  std::vector<int> seeds;
  for (int units = '0'; units <= '9'; ++units) {
    for (int tens = '0'; tens <= '5'; ++tens) seeds.push_back(tens + 256 * units);
  }
  return seeds;
}

class GhostChoice : public MazeFixture {
 protected:
  struct Setup {
    int ghostRow, ghostColumn, ghostDirection;
    int playerRow, playerColumn;
    int screen;
    int power;
  };

  // The direction ghost 1 takes at its wall for every seed the game can draw.
  std::vector<int> choices(const Setup& s) {
    std::vector<int> taken;
    for (int seed : allSeeds()) {
      con.clearScreen();
      mazechase::drawMaze(con, 1);
      game = mazechase::MazeGame{};
      mazechase::beginScreen(con, game);
      game.figureCount = 2;
      game.screenNumber = s.screen;
      game.powerCycles = s.power;
      place(1, s.playerRow, s.playerColumn, mazechase::stopped);
      place(2, s.ghostRow, s.ghostColumn, s.ghostDirection);
      con.randomize(seed);
      mazechase::playCycle(con, game);
      taken.push_back(game.figure(2).direction);
    }
    return taken;
  }
};

TEST_F(GhostChoice, FromScreenThreeOnEveryDecisionIsAChase) {
  struct Case {
    Setup setup;
    int expected;
  };
  // Ghost at row 2 column 23 running up: free only to the right and the left.
  for (const Case& c : {Case{{2, 23, up, 2, 30, 3, 0}, right}, Case{{2, 23, up, 2, 21, 3, 0}, left},
                        Case{{2, 23, up, 2, 30, 4, 0}, right}}) {
    for (int taken : choices(c.setup)) EXPECT_EQ(taken, c.expected) << c.setup.playerColumn;
  }
}

TEST_F(GhostChoice, OnScreenOneMostDecisionsAreByChance) {
  const std::vector<int> taken = choices({2, 23, up, 2, 30, 1, 0});
  const auto towardPlayer = std::count(taken.begin(), taken.end(), right);
  const auto away = std::count(taken.begin(), taken.end(), left);
  EXPECT_EQ(towardPlayer + away, 60);
  EXPECT_GT(away, 5);  // chance takes the other way in half its orders
  EXPECT_GT(towardPlayer, away);
}

TEST_F(GhostChoice, UnderPowerAChasingGhostFleesWithTiesGoingRightLeftUpDown) {
  struct Case {
    Setup setup;
    int expected;
  };
  for (const Case& c : {
           Case{{2, 23, up, 2, 30, 3, 10}, left},    // farthest from the player
           Case{{2, 23, up, 2, 21, 3, 10}, right},
           Case{{2, 23, up, 10, 23, 3, 10}, right},  // equal both ways: right first
           Case{{2, 31, right, 11, 22, 3, 10}, left},  // left and down equal: left first
           Case{{2, 31, right, 11, 22, 3, 0}, left},
           Case{{2, 31, right, 2, 20, 3, 10}, down},
       }) {
    for (int taken : choices(c.setup)) {
      EXPECT_EQ(taken, c.expected) << c.setup.playerRow << "," << c.setup.playerColumn << " power "
                                   << c.setup.power;
    }
  }
}

TEST_F(GhostChoice, AGhostKeepsStraightOnAtJunctions) {
  game.figureCount = 2;
  place(1, 16, 40, mazechase::stopped);
  place(2, 18, 21, right);  // row 18 crosses the corridor going down at column 23
  for (int i = 0; i < 5; ++i) mazechase::playCycle(con, game);
  EXPECT_EQ(game.figure(2).position, cellOffset(18, 26));
  EXPECT_EQ(game.figure(2).direction, right);
}

}  // namespace
}  // namespace mazechase_test
