// The maze is drawn once per screen; from then on its cells are the game's map.
#include "maze_screen.hpp"

#include <array>
#include <string>

#include "maze_game.hpp"

namespace mazechase {

namespace {

using console::PrintEnd;

// Paints the maze and the status line straight onto the text screen, which play later reads back
// cell by cell. drawMaze lays down the rows and then writes the title, screen number and pills
// over them, so the order of its steps matters. showScore and showLives write to row 1 on either
// side of the maze and leave its cells alone.
constexpr int mazeColumn = 20;

// Each row is 41 characters and fills columns 20 to 60, so the open ends of row 14 are the tunnel
// cells 2118 and 2198. The wall pieces used here have code page 437 codes from 181 to 210, inside
// isWall's range; a piece such as ╓ (214) would let figures through.
constexpr std::array<const char*, 25> mazePicture = {
    "╔═══════════╦═══════════════╦═══════════╗", "║∙∙∙∙∙∙∙∙∙∙∙║∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙║∙∙∙∙∙∙∙∙∙∙∙║",
    "║∙╞═══════╗∙║∙╞═══════════╡∙║∙╔═══════╡∙║", "║∙∙∙∙∙∙∙∙∙║∙║∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙║∙║∙∙∙∙∙∙∙∙∙║",
    "╚═╗∙╔═══╗∙╨∙╨∙╞═══╡∙╥∙╞═══╡∙╨∙╨∙╔═══╗∙╔═╝", "  ║∙║   ║∙∙∙∙∙∙∙∙∙∙∙║∙∙∙∙∙∙∙∙∙∙∙║   ║∙║  ",
    "  ║∙╚═══╝∙╞╡∙╔════╗∙║∙╔════╗∙╞╡∙╚═══╝∙║  ", "  ║∙∙∙∙∙∙∙∙∙∙║    ║∙║∙║    ║∙∙∙∙∙∙∙∙∙∙║  ",
    "  ║∙╥∙╞════╡∙╚════╝∙║∙╚════╝∙╞════╡∙╥∙║  ", "  ║∙║∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙║∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙║∙║  ",
    "  ║∙║∙╥∙╞══╡∙╞══════╩══════╡∙╞══╡∙╥∙║∙║  ", "  ║∙║∙║∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙║∙║∙║  ",
    "╞═╝∙╨∙╨∙╞═╡∙╔═══════════════╗∙╞═╡∙╨∙╨∙╚═╡", "∙∙∙∙∙∙∙∙∙∙∙∙║               ║∙∙∙∙∙∙∙∙∙∙∙∙",
    "╞═╗∙╔═════╗∙╚═══════════════╝∙╔═════╗∙╔═╡", "  ║∙║     ║∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙║     ║∙║  ",
    "╔═╝∙╚═════╝∙╞═════╡∙╥∙╞═════╡∙╚═════╝∙╚═╗", "║∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙║∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙║",
    "║∙╔═══╗∙╞═════════╡∙║∙╞═════════╡∙╔═══╗∙║", "║∙║   ║∙∙∙∙∙∙∙∙∙∙∙∙∙║∙∙∙∙∙∙∙∙∙∙∙∙∙║   ║∙║",
    "║∙║   ║∙╥∙╞═══════╡∙╨∙╞═══════╡∙╥∙║   ║∙║", "║∙║   ║∙║∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙║∙║   ║∙║",
    "║∙╚═══╝∙╨∙╞╡∙╔═════════════╗∙╞╡∙╨∙╚═══╝∙║", "║∙∙∙∙∙∙∙∙∙∙∙∙║             ║∙∙∙∙∙∙∙∙∙∙∙∙║",
    "╚════════════╝             ╚════════════╝",
};

struct Cell {
  int row;
  int column;
};
constexpr std::array<Cell, 4> pillCells = {{{4, 26}, {4, 54}, {18, 26}, {18, 54}}};

void drawMazeRows(console::Console& con, int first, int last) {
  for (int r = first; r <= last; ++r) {
    con.locate(r, mazeColumn);
    // A cell holds one byte, while each line or dot character of the picture takes three in UTF-8,
    // hence the conversion before printing.
    con.printString(console::cp437FromUtf8(mazePicture[static_cast<std::size_t>(r - 1)]), PrintEnd::stay);
  }
}

}  // namespace

void drawMaze(console::Console& con, int screenNumber) {
  drawMazeRows(con, 1, 14);
  con.locate(14, 35);
  con.setColor(0, 7);
  con.printString("M U N C H O", PrintEnd::newline);
  con.setColor(7, 0);
  con.locate(3, 1);
  con.printString("Press ESCape", PrintEnd::newline);
  con.locate(4, 1);
  con.printString("to Exit", PrintEnd::stay);
  drawMazeRows(con, 15, 24);
  // The label sits in the gap of row 24, which the rows just drawn fill with spaces, so it has to
  // come after them.
  con.locate(24, 36);
  con.setColor(15, 0);
  con.printString("Screen", PrintEnd::stay);
  con.printNumber(screenNumber, PrintEnd::stay);
  con.setColor(7, 0);
  drawMazeRows(con, 25, 25);
  con.setColor(15, 0);
  // Each pill replaces a dot already drawn, so it adds nothing to the number of items on the
  // screen.
  for (const Cell& pill : pillCells) {
    con.locate(pill.row, pill.column);
    con.printString(std::string(1, static_cast<char>(pillCode)), PrintEnd::stay);
  }
  con.setColor(7, 0);
}

void showScore(console::Console& con, float score) {
  con.locate(1, 1);
  con.printString("Score ", PrintEnd::stay);
  con.printNumber(score, PrintEnd::stay);
}

void showLives(console::Console& con, int lives, bool eraseOne) {
  con.locate(1, 68);
  con.setColor(15, 0);
  // The life in play has no face: 4 lives show 3. After a loss, 3 lives print 2 faces and the
  // blank that follows falls on the third, at column 70.
  for (int i = 1; i < lives; ++i) con.printString(std::string(1, static_cast<char>(playerGlyph)), PrintEnd::stay);
  if (eraseOne) con.skipSpaces(1);
  con.setColor(7, 0);
}

}  // namespace mazechase
