#include "pegsol/title_screen.hpp"

#include <array>
#include <string_view>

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

void showTitleScreen(console::Console& con, PegGame& game) {
  // The pen is armed here once pen play exists; until a key is pressed the title counts as pen play.
  game.playMode = PlayMode::pen;
  con.locate(3, 34);
  con.printString(authorCredit, PrintEnd::newline);
  con.locate(4, 22);
  con.printString(distributorCredit, PrintEnd::newline);
  con.setColor(15, 1);
  con.locate(1, 32);
  con.printString(" *** QUARN *** ", PrintEnd::newline);
  con.setColor(15, 1);
  for (int i = 0; i < 4; ++i) con.printString("", PrintEnd::newline);
  for (std::string_view line : rulesText) con.printString(line, PrintEnd::newline);
  con.locate(23, 30);
  con.printString("Press ESCape to Exit", PrintEnd::newline);
}

TitleChoice waitOnTitleScreen(console::Console& con, PegGame& game) {
  // Pen play marks its first touch as pending here, and a touch may end this wait.
  console::KeyString key;
  while (key.empty()) key = con.pollKey();
  if (key[0] == escKey) return TitleChoice::exit;
  game.playMode = PlayMode::keyboard;
  return TitleChoice::keyboardPlay;
}

}  // namespace pegsol
