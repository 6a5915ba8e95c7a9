// The flow of the puzzle in the order the player meets it: start-up, the title
// screen, then games of move panel, two hole entries and the move, until a game
// is won (the program ends on the board) or the player leaves (the closing notice).
#include "pegsol/pegsol.hpp"

#include <cstdint>
#include <string_view>

#include "notice/closing_notice.hpp"
#include "pegsol/board_screen.hpp"
#include "pegsol/peg_game.hpp"
#include "pegsol/peg_sounds.hpp"
#include "pegsol/title_screen.hpp"

namespace pegsol {

namespace {

using console::Console;

constexpr std::uint8_t capsAndNumLock = 96;
constexpr int restartEntry = 99;
constexpr int exitEntry = 0;

void startUp(Console& con, PegGame& game) {
  con.locate({}, {}, 0, 0, 7);
  con.setColor(15, 1, 1);
  con.clearScreen();
  con.setLockKeys(capsAndNumLock);
  game.pegGlyph = makePegGlyph();
  game.holeGlyph = makeHoleGlyph();
  game.numberingChart = makeNumberingChart();
  game.moveNumber = 0;
  game.pegsRemaining = 32;
  resetBoard(game.board);
  game.holes = readHoleTable();
}

[[noreturn]] void leave(Console& con) { notice::showClosingNotice(con, notice::NoticeKind::pegsol); }

// A fresh board and counters; the flow goes on at the start of a game.
Resume restart(PegGame& game) {
  game.moveNumber = 0;
  game.pegsRemaining = 32;
  resetBoard(game.board);
  return Resume::gameStart;
}

// One hole number typed behind the prompt on the entry line (pen play takes it from a touch).
std::int16_t enterHole(Console& con, std::string_view prompt) {
  showEntryPrompt(con, prompt);
  return con.inputInteger("");
}

struct Selection {
  Resume resume = Resume::next;
  int hole = 0;
};

// Asks for the hole to move from until it names a peg, and makes that peg blink.
Selection enterFromHole(Console& con, PegGame& game) {
  for (;;) {
    const int from = enterHole(con, "Move from ");
    if (from == restartEntry) return {restart(game), 0};
    if (holdsPeg(game.board, from)) {
      con.setColor(22);
      showHole(con, game, from, game.pegGlyph);
      con.setColor(15);
      return {Resume::next, from};
    }
    if (from == exitEntry) leave(con);
    refusalBuzz(con);
  }
}

void makeMove(Console& con, PegGame& game, int from, int jumped, int to) {
  game.board.peg[from] = false;
  game.board.peg[jumped] = false;
  game.board.peg[to] = true;
  --game.pegsRemaining;
  con.setColor(15, 0);
  showHole(con, game, from, game.holeGlyph);
  showHole(con, game, jumped, game.holeGlyph);
  showHole(con, game, to, game.pegGlyph);
}

// One move, from its two entries to the board; a refused move asks again from the start.
Resume playMove(Console& con, PegGame& game) {
  for (;;) {
    const Selection from = enterFromHole(con, game);
    if (from.resume == Resume::gameStart) return Resume::gameStart;
    const int to = enterHole(con, "Move to ");
    if (to == restartEntry) return restart(game);
    if (const int jumped = jumpedHole(game.holes, game.board, from.hole, to); jumped != 0) {
      makeMove(con, game, from.hole, jumped, to);
      return Resume::next;
    }
    con.setColor(15);
    showHole(con, game, from.hole, game.pegGlyph);
    refusalBuzz(con);
  }
}

// One game on the current board until one peg is left, or until it is restarted.
Resume playGame(Console& con, PegGame& game) {
  showGameScreen(con, game);
  do {
    showMovePanel(con, game);
    if (playMove(con, game) == Resume::gameStart) return Resume::gameStart;
  } while (game.pegsRemaining > 1);
  return Resume::next;
}

}  // namespace

void runPegsol(Console& con) {
  PegGame game;
  startUp(con, game);
  showTitleScreen(con, game);
  if (waitOnTitleScreen(con, game) == TitleChoice::exit) leave(con);
  while (playGame(con, game) == Resume::gameStart) {
  }
  showWonMessages(con, game);
  // The program ends with the fanfare still queued: its last notes are dropped.
  playFanfare(con);
  con.locate(23, 1);
  con.endProgram(0);
}

}  // namespace pegsol
