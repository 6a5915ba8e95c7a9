// A ghost at a wall, on cells laid out by the test: for every way it can come
// in and every set of open ways, chance follows the drawn turn order exactly,
// and a chase takes the open cell nearest the player (farthest under power,
// to the power's last cycle), ties going right, left, up, down.
#include <cmath>

#include "maze_fixture.hpp"

namespace mazechase_test {
namespace {

constexpr int rightWay = 1, upWay = 2, leftWay = 3, downWay = 4;
constexpr int allWays[] = {rightWay, upWay, leftWay, downWay};
constexpr int stepFor(int way) { return way == rightWay ? 2 : way == upWay ? -160 : way == leftWay ? -2 : 160; }
constexpr int wallCode = 186;

// The six orders in which a ghost tries the ways when it chooses by chance.
constexpr int turnOrders[6][4] = {{rightWay, leftWay, upWay, downWay}, {downWay, upWay, leftWay, rightWay},
                                  {leftWay, rightWay, upWay, downWay}, {rightWay, leftWay, downWay, upWay},
                                  {downWay, upWay, rightWay, leftWay}, {upWay, downWay, leftWay, rightWay}};

// A draw u x scale + 1 rounded to the nearest whole number, halves to even.
int rounded(float u, int scale) { return static_cast<int>(std::nearbyint(static_cast<double>(u) * scale + 1.0)); }

class GhostTurns : public MazeFixture {
 protected:
  static constexpr int ghostRow = 10, ghostColumn = 40;
  const int q = cellOffset(ghostRow, ghostColumn);

  // Ghost 1 on Q running into a wall the way it came in; the other three
  // neighbours open (blank) when their bit is set in open, walls otherwise.
  void layOut(int cameIn, unsigned open, int playerRow, int playerColumn, int screen, int power) {
    con.clearScreen();
    game = mazechase::MazeGame{};
    game.figureCount = 2;
    game.screenNumber = screen;
    game.powerCycles = power;
    place(1, playerRow, playerColumn, mazechase::stopped);
    place(2, ghostRow, ghostColumn, cameIn);
    for (int way : allWays) {
      const bool isOpen = way != cameIn && (open & (1u << way)) != 0;
      con.writeScreenByte(q + stepFor(way), isOpen ? 32 : wallCode);
    }
  }

  static std::vector<int> openWays(int cameIn, unsigned open) {
    std::vector<int> ways;
    for (int way : allWays) {
      if (way != cameIn && (open & (1u << way)) != 0) ways.push_back(way);
    }
    return ways;
  }
};

// Seeds whose first draw at a wall on screen 1 goes by chance, one for each order.
std::vector<double> seedForEachOrder() {
  std::vector<double> seeds(6, -1);
  int found = 0;
  for (int seed = 0; seed < 5000 && found < 6; ++seed) {
    testing_support::HeadlessConsole generator;
    generator.con.randomize(seed);
    if (rounded(generator.con.randomUnit(), 2) > 2) continue;  // R 3 chases on screen 1
    const int order = rounded(generator.con.randomUnit(), 5);
    if (seeds[static_cast<std::size_t>(order - 1)] < 0) {
      seeds[static_cast<std::size_t>(order - 1)] = seed;
      ++found;
    }
  }
  return seeds;
}

TEST_F(GhostTurns, ByChanceTheFirstOpenWayOfTheDrawnOrderIsTaken) {
  const std::vector<double> seeds = seedForEachOrder();
  for (int order = 1; order <= 6; ++order) {
    const double seed = seeds[static_cast<std::size_t>(order - 1)];
    ASSERT_GE(seed, 0) << "no seed draws order " << order;
    for (int cameIn : allWays) {
      for (unsigned open = 2; open < 32; open += 2) {
        const std::vector<int> ways = openWays(cameIn, open);
        if (ways.empty() || (open & (1u << cameIn)) != 0) continue;
        layOut(cameIn, open, 24, 70, 1, 0);
        con.randomize(seed);
        mazechase::playCycle(con, game);
        int expected = 0;
        for (int way : turnOrders[order - 1]) {
          if (std::find(ways.begin(), ways.end(), way) != ways.end()) {
            expected = way;
            break;
          }
        }
        EXPECT_EQ(game.figure(2).direction, expected)
            << "order " << order << ", came in " << cameIn << ", open " << open;
        EXPECT_EQ(game.figure(2).position, q + stepFor(expected)) << "order " << order << ", came in " << cameIn;
      }
    }
  }
}

TEST_F(GhostTurns, AChaseTakesTheNearestOpenCellAndUnderPowerTheFarthestToItsLastCycle) {
  // The player around Q: straight across, diagonally, and at equal distances.
  const int playerPlaces[][2] = {{10, 50}, {10, 30}, {3, 40}, {20, 40}, {5, 45},  {15, 35},
                                 {10, 43}, {7, 40},  {3, 33}, {17, 47}, {10, 42}, {12, 40}};
  for (int power : {0, 1, 2, 40}) {
    for (const auto& player : playerPlaces) {
      for (int cameIn : allWays) {
        for (unsigned open = 2; open < 32; open += 2) {
          if ((open & (1u << cameIn)) != 0 || openWays(cameIn, open).empty()) continue;
          layOut(cameIn, open, player[0], player[1], 3, power);
          con.randomize(7);
          mazechase::playCycle(con, game);
          // Squared distance of each open neighbour to the player's cell, negated
          // under power; the first smallest in the order right, left, up, down.
          int expected = 0, best = 9999;
          for (int way : {rightWay, leftWay, upWay, downWay}) {
            if ((open & (1u << way)) == 0 || way == cameIn) continue;
            const int cell = q + stepFor(way);
            const int dr = cell / 160 - (player[0] - 1), dc = (cell % 160) / 2 - (player[1] - 1);
            const int value = (power > 0 ? -1 : 1) * (dr * dr + dc * dc);
            if (value < best) best = value, expected = way;
          }
          EXPECT_EQ(game.figure(2).direction, expected) << "power " << power << ", player " << player[0] << ","
                                                        << player[1] << ", came in " << cameIn << ", open " << open;
        }
      }
    }
  }
}

}  // namespace
}  // namespace mazechase_test
