// What a figure does at a wall: the player stops; a ghost picks a way by
// chance or by the distance to the player (away from it under power).
#include <array>
#include <cmath>
#include <cstdint>

#include "maze_play.hpp"

namespace mazechase {

namespace {

// Gives a figure that has run into a wall its next cell. moveFigure puts the figure back on its
// old cell, calls turnAtWall and reads the screen again, so a ghost's position must already be the
// new cell on return. One draw decides between a random way and the distance rule, and both test
// for walls on the screen itself.
constexpr std::array<std::array<int, 4>, 6> turnOrders = {{
    {right, left, up, down},
    {down, up, left, right},
    {left, right, up, down},
    {right, left, down, up},
    {down, up, right, left},
    {up, down, left, right},
}};

int drawWhole(console::Console& con, float scale) { return roundedDraw(con.randomUnit(), scale); }

void chooseByChance(console::Console& con, Figure& ghost, int from) {
  // With u from 0 to 1 the rounding gives orders 1 and 6 half the share of the others; u = 0.5
  // makes 3.5, hence order 4.
  const int order = drawWhole(con, 5.0f);
  for (int direction : turnOrders[static_cast<std::size_t>(order - 1)]) {
    const int cell = from + stepOf(direction);
    if (!isWall(con.readScreenByte(cell))) {
      ghost.position = cell;
      ghost.direction = direction;
      return;
    }
  }
}

void chase(console::Console& con, MazeGame& game, Figure& ghost, int from) {
  const int target = game.player().position;
  const int playerRow = target / 160;
  const int playerColumn = (target % 160) / 2;
  std::int16_t best = 9999;
  for (int direction : {right, left, up, down}) {
    const int cell = from + stepOf(direction);
    if (isWall(con.readScreenByte(cell))) continue;
    const int dc = (cell % 160) / 2 - playerColumn;
    const int dr = cell / 160 - playerRow;
    auto value = static_cast<std::int16_t>(dc * dc + dr * dr);
    // Negating makes the farthest cell the smallest value: of 25 and 41 the ghost takes 25, but
    // under power -41 wins.
    if (game.powerCycles > 0) value = static_cast<std::int16_t>(-value);
    if (value < best) {
      best = value;
      ghost.position = cell;
      ghost.direction = direction;
    }
  }
}

}  // namespace

int roundedDraw(float u, float scale) {
  const float r = u * scale + 1.0f;
  return static_cast<int>(std::lrint(r));  // the default rounding mode: halves to even
}

void turnAtWall(console::Console& con, MazeGame& game, int i) {
  Figure& f = game.figure(i);
  if (i == 1) {
    f.direction = stopped;
    return;
  }
  const int from = f.position;
  const int kind = drawWhole(con, 2.0f);
  // Screen 1 leaves draws 1 and 2 to chance, screen 2 only draw 1, and from screen 3 on every turn
  // is a chase.
  if (kind <= 3 - game.screenNumber) {
    chooseByChance(con, f, from);
  } else {
    chase(con, game, f, from);
  }
}

}  // namespace mazechase
