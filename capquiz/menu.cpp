// The program's start and its menu.
#include <string>

#include "../notice/closing_notice.hpp"
#include "capquiz.hpp"

namespace capquiz {

using console::Console;
using console::PrintEnd;

namespace {

// Seconds times minutes of the time of day: a seed from 0 to 3481.
double seedFromTimeOfDay(Console& con) {
  const std::string time = con.timeOfDayText();  // hh:mm:ss
  const int minutes = std::stoi(time.substr(3, 2));
  const int seconds = std::stoi(time.substr(time.size() - 2));
  return static_cast<double>(seconds) * minutes;
}

void drawMenu(Console& con) {
  struct MenuText {
    int row, column, foreground, background;
    const char* text;
  };
  static constexpr MenuText texts[] = {
      {1, 9, 15, 12, " U.S. STATES & CAPITALS "}, {8, 2, 0, 3, " Indicate which type of quiz you want "},
      {12, 10, 14, 9, "<1> True And False"},      {14, 10, 14, 9, "<2> Multiple Choice"},
      {16, 10, 14, 9, "<3> Fill In The Blank"},   {18, 10, 14, 9, "<4> To Exit to Dos"},
      {20, 13, 16, 2, " ENTER CHOICE "},
  };
  for (const MenuText& t : texts) {
    con.locate(t.row, t.column);
    con.setColor(t.foreground, t.background);
    con.printString(t.text, PrintEnd::newline);
  }
  con.setColor(14, 1);
}

// Keys other than 1 to 4 are taken and ignored.
char waitForChoice(Console& con) {
  for (;;) {
    const console::KeyString key = con.pollKey();
    if (key.size() == 1 && key[0] >= '1' && key[0] <= '4') return key[0];
  }
}

}  // namespace

void runCapquiz(Console& con) {
  con.setWidth(40);
  con.setColor(14, 1, 1);
  con.clearScreen();
  con.locate(1, 1);
  con.randomize(seedFromTimeOfDay(con));
  Quiz quiz;
  // Every quiz comes back here with the screen cleared.
  for (;;) showMenu(con, quiz);
}

void showMenu(Console& con, Quiz& quiz) {
  loadLists(quiz);
  drawMenu(con);
  switch (waitForChoice(con)) {
    case '1': runTrueFalse(con, quiz); break;
    case '2': runMultipleChoice(con, quiz); break;
    case '3': runFillIn(con, quiz); break;
    default: notice::showClosingNotice(con, notice::NoticeKind::capquiz);
  }
}

}  // namespace capquiz
