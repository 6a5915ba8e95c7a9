// The picture above the prompt rows: the wheel, the betting table, the marks
// that bets leave on it, the turning wheel and the winning number in its hub.
#include <array>
#include <string>

#include "console/console.hpp"
#include "roulette_game.hpp"

namespace roulette {

using console::PrintEnd;

namespace {

constexpr int wheelX = 150;
constexpr int wheelY = 75;

struct Slice {
  double start;
  double end;
};

constexpr std::array<Slice, 7> restingSlices{
    {{0.1, 0.5}, {1.0, 1.5}, {2.0, 2.5}, {3.0, 3.5}, {4.0, 4.5}, {5.0, 5.5}, {5.5, 6.0}}};
constexpr std::array<Slice, 7> turningSlices{
    {{0.25, 0.75}, {1.25, 1.75}, {2.25, 2.75}, {3.25, 3.75}, {4.25, 4.75}, {5.25, 5.75}, {5.75, 6.2}}};

struct Cell {
  int row;
  int column;
};

// Where a number's label stands, and where its bet mark goes.
Cell numberCell(int n) {
  if (n == 0) return {10, 37};
  if (n >= 34) return {13 - 3 * (n - 34), 74};
  return {13 - 3 * ((n - 1) % 3), 40 + 3 * ((n - 1) / 3)};
}

struct SideBox {
  const char* label;
  Cell labelCell;
  Cell markCell;
  const char* mark;  // the sun between spaces that cover the label
};

constexpr SideBox evenBox{"EVEN", {16, 46}, {16, 46}, "  ☼ "};
constexpr SideBox oddBox{" ODD", {16, 64}, {16, 65}, " ☼ "};
constexpr std::array<SideBox, 3> thirdBoxes{{
    {"1st THIRD", {4, 40}, {4, 40}, "    ☼    "},
    {"2nd THIRD", {4, 53}, {4, 53}, "    ☼    "},
    {"3rd THIRD", {4, 65}, {4, 65}, "    ☼    "},
}};

const std::string sun = console::cp437FromUtf8("☼");

void printAt(console::Console& con, Cell cell, const std::string& text) {
  con.locate(cell.row, cell.column);
  con.printString(text);
}

void drawSlices(console::Console& con, const std::array<Slice, 7>& slices, int colour) {
  for (const Slice& slice : slices) con.drawCircle(wheelX, wheelY, 100, colour, -slice.start, -slice.end);
}

// Holds the picture for one clock tick; reading the clock also shows the screen.
void holdOneTick(console::Console& con) {
  const float start = con.secondsSinceMidnight();
  while (con.secondsSinceMidnight() == start) {
  }
}

}  // namespace

void RouletteGame::drawLayout() {
  // The table's outline, curving round the wheel at its left end.
  con.drawCircle(wheelX, wheelY, 150, 1, 1.7, 4.5);
  con.drawLine(130, 13, 600, 13);
  con.drawLine(120, 136, 600, 136);
  con.drawLine(600, 13, 600, 136);

  con.drawCircle(wheelX, wheelY, 100, 1);
  con.drawCircle(wheelX, wheelY, 90, 1);
  con.drawCircle(wheelX, wheelY, 5, 1);
  drawSlices(con, restingSlices, 1);

  for (int x = 300; x <= 575; x += 25) con.drawLine(x, 37, x, 112);
  con.drawBox(275, 62, 600, 87, 1);
  con.drawBox(300, 37, 600, 112, 1);
  con.drawBox(350, 117, 400, 130, 1);
  con.drawBox(500, 117, 550, 130, 1);
  con.drawBox(305, 20, 395, 33, 1);
  con.drawBox(405, 20, 495, 33, 1);
  con.drawBox(505, 20, 595, 33, 1);

  printAt(con, numberCell(0), "O");
  for (int n = 1; n <= 36; ++n) printAt(con, numberCell(n), std::to_string(n));
  printAt(con, evenBox.labelCell, evenBox.label);
  printAt(con, oddBox.labelCell, oddBox.label);
  for (const SideBox& box : thirdBoxes) printAt(con, box.labelCell, box.label);
}

void RouletteGame::markNumber(float value) {
  for (int n = 0; n <= 36; ++n) {
    if (value == static_cast<float>(n)) {
      printAt(con, numberCell(n), n <= 9 ? sun : sun + " ");
      return;
    }
  }
}

void RouletteGame::markOddEven(const std::string& choice) {
  if (choice == "E" || choice == "e") printAt(con, evenBox.markCell, console::cp437FromUtf8(evenBox.mark));
  if (choice == "O" || choice == "o") printAt(con, oddBox.markCell, console::cp437FromUtf8(oddBox.mark));
}

void RouletteGame::markThird(const std::string& choice) {
  const std::array<const char*, 3> letters{"Ff", "Ss", "Tt"};
  for (std::size_t i = 0; i < letters.size(); ++i) {
    if (choice.size() == 1 && (choice[0] == letters[i][0] || choice[0] == letters[i][1])) {
      printAt(con, thirdBoxes[i].markCell, console::cp437FromUtf8(thirdBoxes[i].mark));
    }
  }
}

void RouletteGame::turnWheel() {
  // The pause of the counting loop is over at once on today's machines, so
  // each frame of the spin below is held for one clock tick (about 1/18 s)
  // instead: the wheel then turns visibly for about a second.
  for (int count = 1; count <= 2000; ++count) {
  }
  for (int turn = 1; turn <= 10; ++turn) {
    drawSlices(con, turningSlices, 1);
    holdOneTick(con);
    con.drawCircle(wheelX, wheelY, 100, 0);
    con.drawCircle(wheelX, wheelY, 90, 0);
    holdOneTick(con);
  }
  drawSlices(con, turningSlices, 0);
  con.drawCircle(wheelX, wheelY, 100, 1);
  con.drawCircle(wheelX, wheelY, 90, 1);
}

void RouletteGame::showWinningNumber(float value) {
  con.locate(9, 16);
  con.printString("       ");
  con.locate(10, 16);
  con.printString("  ", PrintEnd::stay);
  con.printNumber(value, PrintEnd::stay);
  con.printString("  ");
  con.locate(11, 16);
  con.printString("       ");
}

}  // namespace roulette
