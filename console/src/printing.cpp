// The printing model: characters and control codes, newlines and scrolling of
// rows 1-24, the fit rule for items, print zones, tabs and pattern printing.
#include <cmath>

#include "console_state.hpp"

namespace console {

namespace {

constexpr int zoneWidth = 14;

void scrollTextWindow(ConsoleState& s) {
  ScreenState& screen = s.screen;
  if (screen.mode == ScreenMode::graphics) {
    scrollSurface(s);
    return;
  }
  const int rowBytes = 2 * screen.width;
  std::copy(screen.cells.begin() + rowBytes, screen.cells.begin() + rowBytes * windowRows, screen.cells.begin());
  for (int i = rowBytes * (windowRows - 1); i < rowBytes * windowRows; i += 2) {
    screen.cells[i] = ' ';
    screen.cells[i + 1] = screen.attribute;
  }
}

void endItem(ConsoleState& s, PrintEnd end) {
  ScreenState& screen = s.screen;
  switch (end) {
    case PrintEnd::newline: newline(s); break;
    case PrintEnd::stay: break;
    case PrintEnd::zone: {
      const int c0 = screen.column - 1;
      const int spaces = zoneWidth - c0 % zoneWidth;
      if (screen.width - c0 >= spaces + zoneWidth) {
        for (int i = 0; i < spaces; ++i) putCharacter(s, ' ');
      } else {
        newline(s);
      }
      break;
    }
  }
}

// An item that does not fit in what is left of the line starts on the next one.
void printItem(ConsoleState& s, std::string_view text, PrintEnd end) {
  ScreenState& screen = s.screen;
  const int left = screen.width - (screen.column - 1);
  if (static_cast<int>(text.size()) > left && screen.column != 1) newline(s);
  putText(s, text);
  endItem(s, end);
}

}  // namespace

void newline(ConsoleState& s) {
  ScreenState& screen = s.screen;
  screen.column = 1;
  if (screen.row == screenRows) screen.row = windowRows;
  if (screen.row < windowRows) {
    ++screen.row;
  } else {
    scrollTextWindow(s);
  }
}

namespace {

// The codes printing acts on instead of showing.
enum Control : std::uint8_t {
  bell = 7,
  tab = 9,
  lineFeed = 10,
  home = 11,
  formFeed = 12,
  carriageReturn = 13,
  cursorRight = 28,
  cursorLeft = 29,
  cursorUp = 30,
  cursorDown = 31,
};

}  // namespace

bool isPrintingControl(std::uint8_t code) {
  switch (code) {
    case bell:
    case tab:
    case lineFeed:
    case home:
    case formFeed:
    case carriageReturn:
    case cursorRight:
    case cursorLeft:
    case cursorUp:
    case cursorDown: return true;
    default: return false;
  }
}

void putCharacter(ConsoleState& s, std::uint8_t code) {
  ScreenState& screen = s.screen;
  switch (code) {
    case bell: soundBell(s); return;
    case tab: {
      do {
        putCharacter(s, ' ');
      } while ((screen.column - 1) % 8 != 0);
      return;
    }
    case lineFeed:
    case carriageReturn: newline(s); return;
    case home:
      screen.row = 1;
      screen.column = 1;
      return;
    case formFeed: clearScreen(s); return;
    case cursorRight:
      if (screen.column < screen.width) {
        ++screen.column;
      } else if (screen.row < windowRows) {
        ++screen.row;
        screen.column = 1;
      }
      return;
    case cursorLeft:
      if (screen.column > 1) {
        --screen.column;
      } else if (screen.row != 1 && screen.row != screenRows) {
        --screen.row;
        screen.column = screen.width;
      }
      return;
    case cursorUp:
      if (screen.row != 1 && screen.row != screenRows) --screen.row;
      return;
    case cursorDown:
      if (screen.row < windowRows) ++screen.row;
      return;
    default: break;
  }
  if (screen.column == screen.width + 1) newline(s);
  writeGlyph(s, screen.row, screen.column, code);
  ++screen.column;
}

void putText(ConsoleState& s, std::string_view text) {
  for (char c : text) putCharacter(s, static_cast<std::uint8_t>(c));
}

void Console::printString(std::string_view text, PrintEnd end) {
  noteWork(*s_);
  printItem(*s_, text, end);
}

void Console::printNumber(int value, PrintEnd end) {
  noteWork(*s_);
  printItem(*s_, formatNumber(value) + " ", end);
}

void Console::printNumber(float value, PrintEnd end) {
  noteWork(*s_);
  printItem(*s_, formatNumber(value) + " ", end);
}

// A run of k "#" marks: the value rounded, right-aligned in k places with no sign
// place; "%" before a value that does not fit. A negative value keeps its "-"
// inside the field. Characters of the pattern other than "#" are not printed.
void Console::printFormatted(std::string_view pattern, double value, PrintEnd end) {
  noteWork(*s_);
  int places = 0;
  for (char c : pattern) places += c == '#';
  // Beyond single precision, or not finite: the largest single of its sign.
  std::string digits = formatNumber(heldSingle(std::nearbyint(value)));
  if (!digits.empty() && digits[0] == ' ') digits.erase(0, 1);
  std::string text;
  if (static_cast<int>(digits.size()) > places) {
    text = "%" + digits;
  } else {
    text = std::string(places - digits.size(), ' ') + digits;
  }
  putText(*s_, text);
  endItem(*s_, end);
}

void Console::tabTo(int column) {
  noteWork(*s_);
  ScreenState& screen = s_->screen;
  const int n = column < 1 ? 1 : column;
  const int target = (n - 1) % screen.width + 1;
  if (target < screen.column) newline(*s_);
  const int spaces = target - screen.column;
  for (int i = 0; i < spaces; ++i) putCharacter(*s_, ' ');
}

void Console::skipSpaces(int count) {
  noteWork(*s_);
  const int spaces = count < 0 ? 0 : count % s_->screen.width;
  for (int i = 0; i < spaces; ++i) putCharacter(*s_, ' ');
}

}  // namespace console
