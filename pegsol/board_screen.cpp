/*
 * Paints the game at fixed screen cells and lets the pen interrupt between console calls.
 * showGameScreen opens a game and drawBoard fills it through showHole; showMovePanel then starts
 * each move, showEntryPrompt precedes each hole entry, and showWonMessages closes a won game. When
 * restartTouched reports a restart, the pen handler has already run and may have reset the board
 * and cleared the screen, so the step returns at once instead of printing stale content over it.
 */
#include "board_screen.hpp"

#include <string>

#include "pen_play.hpp"

namespace pegsol {

using console::PrintEnd;

// The glyph carries its own cursor moves, so one locate at the block's top-left cell places both
// rows. Its two trailing blanks fill the gap to the next block, which starts 6 columns further on.
Resume showHole(console::Console& con, const PegGame& game, int hole, std::string_view glyph) {
  if (restartTouched(con)) return Resume::gameStart;
  con.locate(game.holes.holeRow[hole], game.holes.holeColumn[hole]);
  if (restartTouched(con)) return Resume::gameStart;
  con.printString(glyph, PrintEnd::stay);
  return Resume::next;
}

Resume drawBoard(console::Console& con, const PegGame& game) {
  for (int hole = 1; hole <= holeCount; ++hole) {
    if (showHole(con, game, hole, game.board.peg[hole] ? game.pegGlyph : game.holeGlyph) == Resume::gameStart)
      return Resume::gameStart;
  }
  // The chart takes rows 1 to 8 and at most 20 columns. It stays clear of the board, whose blocks
  // start at column 32 in the upper two bands and at column 20 only from row 7, where the chart's
  // lines are shorter.
  if (game.playMode != PlayMode::keyboard) return Resume::next;
  con.locate(1, 1);
  for (const std::string& line : game.numberingChart) con.printString(line, PrintEnd::newline);
  return Resume::next;
}

Resume showGameScreen(console::Console& con, const PegGame& game) {
  if (restartTouched(con)) return Resume::gameStart;
  // A restart can cut a step short after it changed the colours, so each game sets them again.
  con.setColor(15, 0);
  if (restartTouched(con)) return Resume::gameStart;
  con.clearScreen();
  if (drawBoard(con, game) == Resume::gameStart) return Resume::gameStart;
  if (game.playMode == PlayMode::keyboard) {
    con.locate(24, 26);
    con.printString("Enter 99 to Re-Start/0 TO Exit", PrintEnd::stay);
    return Resume::next;
  }
  if (restartTouched(con)) return Resume::gameStart;
  con.locate(restartRow, 20);
  if (restartTouched(con)) return Resume::gameStart;
  con.setColor(4, 7);
  if (restartTouched(con)) return Resume::gameStart;
  con.printString("     Touch This Area To Re-Start       ", PrintEnd::stay);
  return Resume::next;
}

Resume showMovePanel(console::Console& con, PegGame& game) {
  if (restartTouched(con)) return Resume::gameStart;
  con.locate(16, 50);
  if (restartTouched(con)) return Resume::gameStart;
  con.setColor(1, 7);
  if (restartTouched(con)) return Resume::gameStart;
  // The count starts at 0, so the first panel shows move 1 with 32 pegs. A refused move is asked
  // again inside playMove without coming back here, so it is not counted twice.
  ++game.moveNumber;
  if (restartTouched(con)) return Resume::gameStart;
  con.printString(" Move #", PrintEnd::stay);
  if (restartTouched(con)) return Resume::gameStart;
  con.printNumber(game.moveNumber, PrintEnd::stay);
  if (restartTouched(con)) return Resume::gameStart;
  con.locate(17, 50);
  if (restartTouched(con)) return Resume::gameStart;
  con.printString(" Pegs remaining =", PrintEnd::stay);
  if (restartTouched(con)) return Resume::gameStart;
  con.printNumber(game.pegsRemaining, PrintEnd::stay);
  if (restartTouched(con)) return Resume::gameStart;
  con.setColor(15, 0);
  return Resume::next;
}

Resume showEntryPrompt(console::Console& con, std::string_view prompt) {
  if (restartTouched(con)) return Resume::gameStart;
  con.locate(22, 32);
  if (restartTouched(con)) return Resume::gameStart;
  // Blanks columns 32 to 56, so that the shorter "Move to " leaves no tail of "Move from " and its
  // answer. The second locate is needed because the blanks moved the cursor; the prompt then
  // leaves it where the answer goes.
  con.printString(std::string(25, ' '), PrintEnd::stay);
  if (restartTouched(con)) return Resume::gameStart;
  con.locate(22, 32);
  if (restartTouched(con)) return Resume::gameStart;
  con.printString(prompt, PrintEnd::stay);
  return Resume::next;
}

Resume showWonMessages(console::Console& con, const PegGame& game) {
  if (restartTouched(con)) return Resume::gameStart;
  con.locate(22, 30);
  if (restartTouched(con)) return Resume::gameStart;
  con.printString(std::string(25, ' '), PrintEnd::stay);
  if (restartTouched(con)) return Resume::gameStart;
  con.locate(22, 26);
  if (restartTouched(con)) return Resume::gameStart;
  con.setColor(20, 7);
  if (restartTouched(con)) return Resume::gameStart;
  con.printString(" **** You DID it !!! **** ", PrintEnd::stay);
  if (restartTouched(con)) return Resume::gameStart;
  // Relies on being called with one peg left: only then does a peg in the centre mean a perfect
  // game.
  if (game.board.peg[centreHole]) {
    if (restartTouched(con)) return Resume::gameStart;
    con.locate(23, 24);
    if (restartTouched(con)) return Resume::gameStart;
    con.printString(" **** A PERFECT Game !!! **** ", PrintEnd::stay);
  }
  if (restartTouched(con)) return Resume::gameStart;
  con.setColor(15, 0);
  return Resume::next;
}

}  // namespace pegsol
