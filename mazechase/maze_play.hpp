// Play: the figures move in cycles, one clock tick for every figure drawn.
#pragma once

#include "console/console.hpp"
#include "maze_game.hpp"

namespace mazechase {

// Plays screens until Esc or the loss of the last life; a completed screen
// goes straight on to the next one.
PlayOutcome startScreen(console::Console& con, MazeGame& game);
// Loads the figure table from the start values and shows score and lives.
void beginScreen(console::Console& con, MazeGame& game);
// One cycle: every figure in play steps, then one key is taken.
CycleEnd playCycle(console::Console& con, MazeGame& game);
// Figure i takes one step and acts on the cell it reaches.
CycleEnd moveFigure(console::Console& con, MazeGame& game, int i);
// Figure i, back on the cell before the wall, chooses its way on.
void turnAtWall(console::Console& con, MazeGame& game, int i);
// A ghost's draw: u x scale + 1 in single precision, rounded half to even.
int roundedDraw(float u, float scale);
// Puts back the cell figure i left, waits a tick and shows it in its new cell.
void drawFigure(console::Console& con, MazeGame& game, int i);
void waitForTick(console::Console& con);
// The player has eaten a dot or a pill; screenComplete after the 421st.
CycleEnd eatItem(console::Console& con, MazeGame& game);
// Ghost g and the player have met, by the player's step or by the ghost's.
CycleEnd contact(console::Console& con, MazeGame& game, int g, bool playerMoved);

}  // namespace mazechase
