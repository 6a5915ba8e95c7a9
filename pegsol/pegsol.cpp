// The flow of the puzzle in the order the player meets it: start-up, the title
// screen, then games of move panel, two hole entries and the move, until a game
// is won (the program ends on the board) or the player leaves (the closing notice).
#include "pegsol.hpp"

#include <cstdint>
#include <string_view>

#include "../notice/closing_notice.hpp"
#include "board_screen.hpp"
#include "peg_game.hpp"
#include "peg_sounds.hpp"
#include "pen_play.hpp"
#include "title_screen.hpp"

namespace pegsol {

namespace {

using console::Console;

constexpr std::uint8_t capsAndNumLock = console::lockKey::capsLock | console::lockKey::numLock;
constexpr int restartEntry = 99;
constexpr int exitEntry = 0;
const console::KeyString ctrlC = "\x03";

void startUp(Console& con, PegGame& game) {
  con.locate({}, {}, 0, 0, 7);
  con.setColor(15, 1, 1);
  con.clearScreen();
  con.setLockKeys(capsAndNumLock);
  // A mistyped hole number must not leave the board scrolled.
  con.setRedoKeepsScreen(true);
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

struct Selection {
  Resume resume = Resume::next;
  int hole = 0;
};

constexpr Selection restarted{Resume::gameStart, 0};

// One hole number for the entry on row 22: typed behind the prompt, or in pen
// play the hole of the next touch on the board.
Selection enterHole(Console& con, PegGame& game, std::string_view prompt) {
  if (showEntryPrompt(con, prompt) == Resume::gameStart) return restarted;
  if (game.playMode == PlayMode::keyboard) return {Resume::next, con.inputInteger("")};
  if (restartTouched(con)) return restarted;
  con.printString("(Touch Pen)", console::PrintEnd::stay);
  if (restartTouched(con)) return restarted;
  game.touchedHole = 0;
  while (game.touchedHole == 0) {
    if (restartTouched(con)) return restarted;
    // Pen play has no way out but Ctrl-C, which ends it as a break in an entry
    // does; every other key is ignored.
    if (con.pollKey() == ctrlC) con.breakProgram();
  }
  return {Resume::next, game.touchedHole};
}

// Asks for the hole to move from until it names a peg, and makes that peg blink.
Selection enterFromHole(Console& con, PegGame& game) {
  for (;;) {
    const Selection from = enterHole(con, game, "Move from ");
    if (from.resume == Resume::gameStart) return restarted;
    if (restartTouched(con)) return restarted;
    if (from.hole == restartEntry) return {restart(game), 0};
    if (restartTouched(con)) return restarted;
    if (holdsPeg(game.board, from.hole)) {
      if (restartTouched(con)) return restarted;
      con.setColor(22);
      if (showHole(con, game, from.hole, game.pegGlyph) == Resume::gameStart) return restarted;
      if (restartTouched(con)) return restarted;
      con.setColor(15);
      return {Resume::next, from.hole};
    }
    if (restartTouched(con)) return restarted;
    if (from.hole == exitEntry) leave(con);
    if (restartTouched(con)) return restarted;
    refusalBuzz(con);
  }
}

Resume makeMove(Console& con, PegGame& game, int from, int jumped, int to) {
  if (restartTouched(con)) return Resume::gameStart;
  game.board.peg[from] = false;
  if (restartTouched(con)) return Resume::gameStart;
  game.board.peg[jumped] = false;
  if (restartTouched(con)) return Resume::gameStart;
  game.board.peg[to] = true;
  if (restartTouched(con)) return Resume::gameStart;
  --game.pegsRemaining;
  if (restartTouched(con)) return Resume::gameStart;
  con.setColor(15, 0);
  if (showHole(con, game, from, game.holeGlyph) == Resume::gameStart) return Resume::gameStart;
  if (showHole(con, game, jumped, game.holeGlyph) == Resume::gameStart) return Resume::gameStart;
  return showHole(con, game, to, game.pegGlyph);
}

// One move, from its two entries to the board; a refused move asks again from the start.
Resume playMove(Console& con, PegGame& game) {
  for (;;) {
    const Selection from = enterFromHole(con, game);
    if (from.resume == Resume::gameStart) return Resume::gameStart;
    const Selection to = enterHole(con, game, "Move to ");
    if (to.resume == Resume::gameStart) return Resume::gameStart;
    if (restartTouched(con)) return Resume::gameStart;
    if (to.hole == restartEntry) return restart(game);
    if (restartTouched(con)) return Resume::gameStart;
    if (const int jumped = jumpedHole(game.holes, game.board, from.hole, to.hole); jumped != 0) {
      return makeMove(con, game, from.hole, jumped, to.hole);
    }
    if (restartTouched(con)) return Resume::gameStart;
    con.setColor(15);
    if (showHole(con, game, from.hole, game.pegGlyph) == Resume::gameStart) return Resume::gameStart;
    if (restartTouched(con)) return Resume::gameStart;
    refusalBuzz(con);
  }
}

// One game on the current board until one peg is left, or until it is restarted.
Resume playGame(Console& con, PegGame& game) {
  if (showGameScreen(con, game) == Resume::gameStart) return Resume::gameStart;
  do {
    if (showMovePanel(con, game) == Resume::gameStart) return Resume::gameStart;
    if (playMove(con, game) == Resume::gameStart) return Resume::gameStart;
    if (restartTouched(con)) return Resume::gameStart;
  } while (game.pegsRemaining > 1);
  return Resume::next;
}

// The won game's messages and fanfare; the program ends on the board (unless a
// touch on row 24 starts another game first).
Resume endWonGame(Console& con, PegGame& game) {
  if (showWonMessages(con, game) == Resume::gameStart) return Resume::gameStart;
  if (restartTouched(con)) return Resume::gameStart;
  // The program ends with the fanfare still queued: its last notes are dropped.
  playFanfare(con);
  if (restartTouched(con)) return Resume::gameStart;
  con.locate(23, 1);
  con.endProgram(0);
}

}  // namespace

void runPegsol(Console& con) {
  PegGame game;
  startUp(con, game);
  // A touch on row 24 while the title is written starts pen play at once.
  if (showTitleScreen(con, game) == Resume::next && waitOnTitleScreen(con, game) == TitleChoice::exit) {
    leave(con);
  }
  // Every restart, typed or touched, comes back here: the start of a game.
  for (;;) {
    if (playGame(con, game) == Resume::next) endWonGame(con, game);
  }
}

}  // namespace pegsol
