#include "pegsol/board_screen.hpp"

#include <string>

namespace pegsol {

using console::PrintEnd;

void showHole(console::Console& con, const PegGame& game, int hole, std::string_view glyph) {
  con.locate(game.holes.holeRow[hole], game.holes.holeColumn[hole]);
  con.printString(glyph, PrintEnd::stay);
}

void drawBoard(console::Console& con, const PegGame& game) {
  for (int hole = 1; hole <= holeCount; ++hole) {
    showHole(con, game, hole, game.board.peg[hole] ? game.pegGlyph : game.holeGlyph);
  }
  if (game.playMode != PlayMode::keyboard) return;
  con.locate(1, 1);
  for (const std::string& line : game.numberingChart) con.printString(line, PrintEnd::newline);
}

void showGameScreen(console::Console& con, const PegGame& game) {
  con.setColor(15, 0);
  con.clearScreen();
  drawBoard(con, game);
  // Pen play shows its restart area on row 24 instead.
  if (game.playMode == PlayMode::keyboard) {
    con.locate(24, 26);
    con.printString("Enter 99 to Re-Start/0 TO Exit", PrintEnd::stay);
  }
}

void showMovePanel(console::Console& con, PegGame& game) {
  con.locate(16, 50);
  con.setColor(1, 7);
  ++game.moveNumber;
  con.printString(" Move #", PrintEnd::stay);
  con.printNumber(game.moveNumber, PrintEnd::stay);
  con.locate(17, 50);
  con.printString(" Pegs remaining =", PrintEnd::stay);
  con.printNumber(game.pegsRemaining, PrintEnd::stay);
  con.setColor(15, 0);
}

void showEntryPrompt(console::Console& con, std::string_view prompt) {
  con.locate(22, 32);
  con.printString(std::string(25, ' '), PrintEnd::stay);
  con.locate(22, 32);
  con.printString(prompt, PrintEnd::stay);
}

void showWonMessages(console::Console& con, const PegGame& game) {
  con.locate(22, 30);
  con.printString(std::string(25, ' '), PrintEnd::stay);
  con.locate(22, 26);
  con.setColor(20, 7);
  con.printString(" **** You DID it !!! **** ", PrintEnd::stay);
  if (game.board.peg[centreHole]) {
    con.locate(23, 24);
    con.printString(" **** A PERFECT Game !!! **** ", PrintEnd::stay);
  }
  con.setColor(15, 0);
}

}  // namespace pegsol
