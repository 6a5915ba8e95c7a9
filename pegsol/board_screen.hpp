// The game screen: the board, the move panel and the won ending's messages.
#pragma once

#include <string_view>

#include "console/console.hpp"
#include "pegsol/peg_game.hpp"

namespace pegsol {

// Prints one block picture at a hole, in the current colours.
void showHole(console::Console& con, const PegGame& game, int hole, std::string_view glyph);

// Every hole as peg or empty hole; in keyboard play also the numbering chart.
void drawBoard(console::Console& con, const PegGame& game);

// A cleared screen with the board and, in keyboard play, the line that tells 99 and 0.
void showGameScreen(console::Console& con, const PegGame& game);

// Counts the move and shows its number and the pegs left.
void showMovePanel(console::Console& con, PegGame& game);

// The entry line at row 22 cleared and its prompt written.
void showEntryPrompt(console::Console& con, std::string_view prompt);

// The messages of a won game: the first always, the second when the peg is in the centre.
void showWonMessages(console::Console& con, const PegGame& game);

}  // namespace pegsol
