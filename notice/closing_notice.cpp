// Drawing the closing notice: the program's preparation, then line by line
// the base text in its colour and each highlight placed over it, and the end.
#include "closing_notice.hpp"

#include "notice_text.hpp"

namespace notice {

namespace {

using console::Console;
using console::PrintEnd;

void prepare(Console& con, NoticeKind kind) {
  switch (kind) {
    case NoticeKind::roulette:
      con.clearScreen();
      con.setScreenMode(console::ScreenMode::text);  // the roulette may end on its graphics screen
      break;
    case NoticeKind::mazechase:
      con.setColor(7, 0);
      con.clearScreen();
      break;
    case NoticeKind::capquiz:
      con.setColor(7, 0, 0);
      con.setWidth(80);  // the quiz runs at 40 columns
      con.clearScreen();
      break;
    case NoticeKind::pegsol:
      con.setLockKeys(64);  // Caps Lock alone
      con.setColor(7, 0, 0);
      con.clearScreen();
      con.setWidth(80);
      break;
  }
  con.setColor(14, 0);
}

void print(Console& con, const std::string& text, PrintEnd end = PrintEnd::newline) {
  con.printString(console::cp437FromUtf8(text), end);
}

// The newline after each highlight is harmless: the next one moves the cursor
// back with locate, and after the last the cursor is where the next line begins.
void draw(Console& con, const NoticeLine& line) {
  if (line.bullet) {
    con.setColor(*line.bullet, 0);
    print(con, std::string(noticeBullet), PrintEnd::stay);
  }
  if (line.hasBase) {
    con.setColor(line.colour, 0);
    print(con, line.text);
  }
  for (const NoticeHighlight& h : line.highlights) {
    con.locate(line.row, h.column);
    if (h.keepBackground) {
      con.setColor(h.colour);
    } else {
      con.setColor(h.colour, 0);
    }
    print(con, h.text);
  }
}

}  // namespace

void showClosingNotice(Console& con, NoticeKind kind) {
  prepare(con, kind);
  for (const NoticeLine& line : noticeText(kind)) draw(con, line);
  // The cursor now stands at row 24, column 1, where the system carries on.
  con.endProgram(0);
}

}  // namespace notice
