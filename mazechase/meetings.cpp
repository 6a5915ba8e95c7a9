// The player eats an item, or meets a ghost: a life lost, or a ghost eaten.
#include "maze_play.hpp"
#include "maze_screen.hpp"

namespace mazechase {

namespace {

// Settles what happens when the player reaches an item or shares a cell with a ghost. moveFigure
// calls in here after a position has changed but before it is drawn, so the glyph of the figure
// that moved still stands on its previous cell. The result travels back as a CycleEnd; after
// screenComplete the next maze is already on the screen, and the caller must not draw over it.
constexpr float sweepToneTicks = 0.18f;

void risingSweep(console::Console& con) {
  for (int frequency = 37; frequency <= 797; frequency += 20) con.soundTone(frequency, sweepToneTicks);
  con.soundTone(800, 18);
}

void fallingSweep(console::Console& con) {
  for (int frequency = 800; frequency >= 40; frequency -= 20) con.soundTone(frequency, sweepToneTicks);
  con.soundTone(37, 18);
}

CycleEnd eatGhost(console::Console& con, MazeGame& game, int g, bool playerMoved) {
  // Ghosts eaten in a row bring 200, 400, 800 and 1600 points.
  game.score += static_cast<float>(100 << game.bonusExponent);
  ++game.bonusExponent;
  if (game.bonusExponent > 4) {
    game.powerCycles = 1;  // the fourth ghost ends the power with this cycle
    game.bonusExponent = 1;
  }
  showScore(con, game.score);

  Figure& ghost = game.figure(g);
  // The ghost's glyph hid this item from the player's step, so it is counted here or not at all.
  if (playerMoved && (ghost.underCode == dotCode || ghost.underCode == pillCode)) {
    if (eatItem(con, game) == CycleEnd::screenComplete) return CycleEnd::screenComplete;
  }
  const int shownAt = playerMoved ? ghost.position : ghost.previousPosition;
  con.writeScreenByte(shownAt, blankCode);
  ghost.position = ghostHome;
  drawFigure(con, game, g);
  risingSweep(con);
  return CycleEnd::goOn;
}

CycleEnd loseLife(console::Console& con, MazeGame& game, bool playerMoved) {
  --game.lives;
  showLives(con, game.lives, true);
  Figure& player = game.player();
  con.writeScreenByte(playerMoved ? player.previousPosition : player.position, blankCode);
  // Both positions change so that the redraw after a fatal step of the player works from the start
  // cell. The new direction also sets a stopped player moving again.
  player.previousPosition = playerStart;
  player.position = playerStart;
  player.direction = right;
  fallingSweep(con);
  return game.lives == 0 ? CycleEnd::lost : CycleEnd::goOn;
}

}  // namespace

CycleEnd eatItem(console::Console& con, MazeGame& game) {
  game.score += static_cast<float>(game.screenNumber);
  ++game.dotsEaten;
  showScore(con, game.score);
  con.playMusic("n9n0n1n0");
  if (game.dotsEaten <= itemsPerScreen) return CycleEnd::goOn;

  drawFigure(con, game, 1);
  game.dotsEaten = 0;
  ++game.screenNumber;
  game.powerCycles = 0;
  drawMaze(con, game.screenNumber);
  return CycleEnd::screenComplete;
}

CycleEnd contact(console::Console& con, MazeGame& game, int g, bool playerMoved) {
  if (game.powerCycles > 0) return eatGhost(con, game, g, playerMoved);
  return loseLife(con, game, playerMoved);
}

}  // namespace mazechase
