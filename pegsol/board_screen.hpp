// The game screen: the board, the move panel and the won ending's messages.
// In pen play a touch gets its chance before every step; each returns
// Resume::gameStart when a touch restarted the game and it stopped there.
#pragma once

#include <string_view>

#include "console/console.hpp"
#include "peg_game.hpp"

namespace pegsol {

// Prints one block picture at a hole, in the current colours.
Resume showHole(console::Console& con, const PegGame& game, int hole, std::string_view glyph);

// Every hole as peg or empty hole; in keyboard play also the numbering chart.
Resume drawBoard(console::Console& con, const PegGame& game);

// A cleared screen with the board and the line that tells 99 and 0, or in pen
// play the restart area on row 24.
Resume showGameScreen(console::Console& con, const PegGame& game);

// Counts the move and shows its number and the pegs left.
Resume showMovePanel(console::Console& con, PegGame& game);

// The entry line at row 22 cleared and its prompt written.
Resume showEntryPrompt(console::Console& con, std::string_view prompt);

// The messages of a won game: the first always, the second when the peg is in the centre.
Resume showWonMessages(console::Console& con, const PegGame& game);

}  // namespace pegsol
