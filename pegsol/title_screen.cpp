/*
 * Writes the title and rules with the pen already armed, then waits for the choice between pen,
 * keyboard and exit. showTitleScreen must run first, because it arms the pen and sets pen play,
 * which waitOnTitleScreen changes only when a key other than Esc arrives. The two treat touches
 * differently: firstTouchPending is still false during the writing, so only row 24 starts a game,
 * while during the wait a touch anywhere does.
 */
#include "title_screen.hpp"

#include <array>
#include <string_view>

#include "pen_play.hpp"

namespace pegsol {

namespace {

using console::PrintEnd;

constexpr std::string_view authorCredit = "by T. Marden";
constexpr std::string_view distributorCredit = "A Bluebird Software Exchange game";

constexpr std::array<std::string_view, 15> rulesText = {
    "QUARN is a puzzle that has 32 pegs or blocks arranged in a cross shape with the",
    "center position of the cross empty. Your task is to remove as many pegs as you",
    "can. A fantastic solution is one that has only one peg remaining. The PERFECT",
    "game ends with the one peg remaining in the center position!",
    "",
    "Rules:",
    "        - Pegs are removed ONLY when they are JUMPED by another peg.",
    "        - You may jump ONLY One peg at a time.",
    "        - You may jump ONLY vertically or horizontally...NOT diagonally.",
    "        - You may jump ONLY into an EMPTY space.",
    "",
    "           Don't worry about making a mistake, QUARN won't let you!",
    "",
    "  Now, press any key to start the puzzle or, if you have a light pen, touch",
    "  the screen...",
};

constexpr char escKey = 27;

}  // namespace

Resume showTitleScreen(console::Console& con, PegGame& game) {
  armPen(con, game);
  if (restartTouched(con)) return Resume::gameStart;
  con.locate(3, 34);
  if (restartTouched(con)) return Resume::gameStart;
  con.printString(authorCredit, PrintEnd::newline);
  if (restartTouched(con)) return Resume::gameStart;
  con.locate(4, 22);
  if (restartTouched(con)) return Resume::gameStart;
  con.printString(distributorCredit, PrintEnd::newline);
  if (restartTouched(con)) return Resume::gameStart;
  con.setColor(15, 1);
  if (restartTouched(con)) return Resume::gameStart;
  con.locate(1, 32);
  if (restartTouched(con)) return Resume::gameStart;
  con.printString(" *** QUARN *** ", PrintEnd::newline);
  if (restartTouched(con)) return Resume::gameStart;
  con.setColor(15, 1);
  // The title's newline leaves the cursor on row 2. Four bare newlines take it past the credits on
  // rows 3 and 4 to row 6, so the 15 lines of rules end on row 20, above the exit line on row 23.
  for (int i = 0; i < 4; ++i) {
    if (restartTouched(con)) return Resume::gameStart;
    con.printString("", PrintEnd::newline);
  }
  for (std::string_view line : rulesText) {
    if (restartTouched(con)) return Resume::gameStart;
    con.printString(line, PrintEnd::newline);
  }
  if (restartTouched(con)) return Resume::gameStart;
  con.locate(23, 30);
  if (restartTouched(con)) return Resume::gameStart;
  con.printString("Press ESCape to Exit", PrintEnd::newline);
  return Resume::next;
}

TitleChoice waitOnTitleScreen(console::Console& con, PegGame& game) {
  if (restartTouched(con)) return TitleChoice::penPlay;
  // Set only after the check above, so a touch made during the writing is still judged by its row.
  // From here the handler answers the next touch with the restart point and clears the flag
  // itself.
  game.firstTouchPending = true;
  console::KeyString key;
  // An empty key means that none was pressed, so the loop keeps alternating between touch and
  // keyboard.
  while (key.empty()) {
    if (restartTouched(con)) return TitleChoice::penPlay;
    key = con.pollKey();
  }
  if (key[0] == escKey) return TitleChoice::exit;
  // From here the flow reads typed hole numbers and shows the numbering chart. Switching the pen
  // off also keeps the handler from running with firstTouchPending still set.
  game.playMode = PlayMode::keyboard;
  con.penOff();
  return TitleChoice::keyboardPlay;
}

}  // namespace pegsol
