// The title and rules screen, and its wait for the player's choice.
#pragma once

#include "console/console.hpp"
#include "peg_game.hpp"

namespace pegsol {

// The pen armed, then the title and rules; a touch on row 24 while they are
// written starts a game in pen play at once (Resume::gameStart).
Resume showTitleScreen(console::Console& con, PegGame& game);

enum class TitleChoice { exit, keyboardPlay, penPlay };

// Waits for a key or a touch: Esc leaves, any other key switches the pen off
// and starts keyboard play, a touch starts pen play.
TitleChoice waitOnTitleScreen(console::Console& con, PegGame& game);

}  // namespace pegsol
