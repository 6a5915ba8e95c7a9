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
           Case{{2, 23, up, 2, 30, 3, 10}, left},  // farthest from the player
           Case{{2, 23, up, 2, 21, 3, 10}, right},
           Case{{2, 23, up, 10, 23, 3, 10}, right},    // equal both ways: right first
           Case{{2, 31, right, 11, 22, 3, 10}, left},  // left and down equal: left first
           Case{{2, 31, right, 11, 22, 3, 0}, left},
           Case{{2, 31, right, 2, 20, 3, 10}, down},
       }) {
    for (int taken : choices(c.setup)) {
      EXPECT_EQ(taken, c.expected) << c.setup.playerRow << "," << c.setup.playerColumn << " power " << c.setup.power;
    }
  }
}

TEST(GhostDraws, HalvesRoundToTheEvenNeighbour) {
  struct Case {
    float u, scale;
    int expected;
  };
  for (const Case& c : {Case{0.0f, 2, 1},
                        {0.25f, 2, 2},
                        {0.2499999f, 2, 1},
                        {0.75f, 2, 2},
                        {0.7500001f, 2, 3},
                        {0.9999999f, 2, 3},
                        {0.1f, 5, 2},
                        {0.3f, 5, 2},
                        {0.5f, 5, 4},
                        {0.7f, 5, 4},
                        {0.9f, 5, 6},
                        {0.0f, 5, 1},
                        {0.9999999f, 5, 6}}) {
    EXPECT_EQ(mazechase::roundedDraw(c.u, c.scale), c.expected) << c.u << " x " << c.scale;
  }
}

TEST_F(GhostChoice, ChanceAndChaseFollowTheDrawsExactly) {
  // Ghost at row 4 column 23 running up into the wall: free right, left and down.
  // The first free direction of each turn order, and the chase toward row 4 column 30.
  const int byOrder[6] = {right, down, left, right, down, down};
  const int chased = right;
  for (int screen = 1; screen <= 3; ++screen) {
    const std::vector<int> seeds = allSeeds();
    const std::vector<int> taken = choices({4, 23, up, 4, 30, screen, 0});
    int byChance = 0;
    for (std::size_t k = 0; k < seeds.size(); ++k) {
      testing_support::HeadlessConsole predictor;
      predictor.con.randomize(seeds[k]);
      const int kind = mazechase::roundedDraw(predictor.con.randomUnit(), 2);
      int expected = chased;
      if (kind <= 3 - screen) {
        ++byChance;
        expected = byOrder[mazechase::roundedDraw(predictor.con.randomUnit(), 5) - 1];
      }
      EXPECT_EQ(taken[k], expected) << "screen " << screen << " seed " << seeds[k];
    }
    const int least[] = {30, 5, 0};
    EXPECT_GE(byChance, least[screen - 1]) << "screen " << screen;
    if (screen == 3) {
      EXPECT_EQ(byChance, 0);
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
