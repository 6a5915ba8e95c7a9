// Screens and cycles: every figure in play steps in turn, then one key steers.
#include <array>

#include "maze_play.hpp"
#include "maze_screen.hpp"

namespace mazechase {

namespace {

// Runs play as a loop of cycles until the player leaves or the last life is gone. startScreen
// loads the figures and repeats playCycle, which sends each moving figure through moveFigure and
// then handles one key. The screen is the map: moveFigure reads the character code in the new cell
// to tell wall, item, ghost and player apart. Any result but goOn ends the cycle at once and
// passes up to startScreen, which either begins another screen or returns.
struct StartValues {
  std::uint8_t underCode;
  std::uint8_t glyph;
  int position;
  int direction;
};

// The player, then ghosts 1 to 4; every figure starts uncovered on its cell.
constexpr std::array<StartValues, 5> startTable = {{
    {blankCode, playerGlyph, playerStart, right},
    {dotCode, 3, cellOffset(24, 57), right},
    {dotCode, 4, cellOffset(24, 25), left},
    {dotCode, 5, cellOffset(2, 55), left},
    {dotCode, 6, cellOffset(2, 23), right},
}};

constexpr char escKey = 27;

void steer(MazeGame& game, const console::KeyString& key) {
  // Arrow keys arrive as a zero byte and a scan code. The new direction is not tested against
  // walls here; the next moveFigure does that and stops the player if the way is blocked.
  if (key.size() != 2 || key[0] != '\0') return;
  switch (static_cast<unsigned char>(key[1])) {
    case console::scan::up: game.player().direction = up; break;
    case console::scan::left: game.player().direction = left; break;
    case console::scan::right: game.player().direction = right; break;
    case console::scan::down: game.player().direction = down; break;
    default: break;
  }
}

}  // namespace

void beginScreen(console::Console& con, MazeGame& game) {
  for (std::size_t i = 0; i < startTable.size(); ++i) {
    // Slot 0 is skipped, and all four ghosts are loaded though only figures up to figureCount
    // move. A ghost's underCode holds the dot it starts on, which would otherwise vanish when it
    // moves off.
    Figure& f = game.figures[i + 1];
    const StartValues& start = startTable[i];
    f.underCode = start.underCode;
    f.underAttr = 7;
    f.glyph = start.glyph;
    f.position = start.position;
    f.direction = start.direction;
  }
  showScore(con, game.score);
  showLives(con, game.lives, false);
}

// A screen completed in the middle of a cycle has already drawn the next maze;
// the next screen then begins here instead of inside the cycle that finished it.
PlayOutcome startScreen(console::Console& con, MazeGame& game) {
  for (;;) {
    beginScreen(con, game);
    CycleEnd end = CycleEnd::goOn;
    while (end == CycleEnd::goOn) end = playCycle(con, game);
    if (end == CycleEnd::left) return PlayOutcome::left;
    if (end == CycleEnd::lost) return PlayOutcome::lost;
  }
}

CycleEnd playCycle(console::Console& con, MazeGame& game) {
  for (int i = 1; i <= game.figureCount; ++i) {
    if (game.figure(i).direction == stopped) continue;
    if (const CycleEnd end = moveFigure(con, game, i); end != CycleEnd::goOn) return end;
  }
  const console::KeyString key = con.pollKey();
  if (key.size() == 1 && key[0] == escKey) return CycleEnd::left;
  steer(game, key);
  // A pill sets 40 before the ghosts step, so power covers that cycle and the 39 after it.
  if (game.powerCycles > 0) {
    --game.powerCycles;
  } else {
    game.bonusExponent = 1;
  }
  return CycleEnd::goOn;
}

CycleEnd moveFigure(console::Console& con, MazeGame& game, int i) {
  Figure& f = game.figure(i);
  f.previousPosition = f.position;
  f.position += stepOf(f.direction);
  // Going left from 2118 gives 2116, which becomes 2198, the other end of row 14. The jump has to
  // come before the read, as the cells outside are no part of the maze.
  if (f.position == tunnelLeftOutside) f.position = tunnelRightEnd;
  if (f.position == tunnelRightOutside) f.position = tunnelLeftEnd;

  int code = con.readScreenByte(f.position);
  // A ghost leaves this loop on its new open cell, the player on its old one, where its own glyph
  // matches none of the cases below.
  while (isWall(code)) {
    f.position = f.previousPosition;
    turnAtWall(con, game, i);
    code = con.readScreenByte(f.position);
  }

  if (i == 1) {
    if (code == dotCode || code == pillCode) {
      // Set before eatItem, which clears the power again if this pill completes the screen.
      if (code == pillCode) game.powerCycles = powerLength;
      if (const CycleEnd end = eatItem(con, game); end != CycleEnd::goOn) return end;
    } else if (isGhostGlyph(code)) {
      if (const CycleEnd end = contact(con, game, code - 1, true); end != CycleEnd::goOn) return end;
    }
    drawFigure(con, game, 1);
    return CycleEnd::goOn;
  }

  if (code == playerGlyph) {
    if (const CycleEnd end = contact(con, game, i, false); end != CycleEnd::goOn) return end;
    // eatGhost leaves at least one power cycle even after the fourth ghost, so this test tells a
    // ghost eaten from a life lost.
    if (game.powerCycles > 0) return CycleEnd::goOn;  // eaten: already drawn at its home cell
  }
  drawFigure(con, game, i);
  return CycleEnd::goOn;
}

}  // namespace mazechase
