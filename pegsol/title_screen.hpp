// The title and rules screen, and its wait for the player's choice.
#pragma once

#include "console/console.hpp"
#include "pegsol/peg_game.hpp"

namespace pegsol {

void showTitleScreen(console::Console& con, PegGame& game);

enum class TitleChoice { exit, keyboardPlay };

// Waits for a key: Esc leaves, any other key starts keyboard play.
TitleChoice waitOnTitleScreen(console::Console& con, PegGame& game);

}  // namespace pegsol
