// The text screen: cell memory, cursor, colours, widths and modes.
#include "console_state.hpp"

namespace console {

namespace {

// Row and column count from 1 and a cell takes two bytes, character then attribute. At width 80,
// row 2 column 1 gives 2 * (80 * 1 + 0) = 160. The width is a factor, so the same cell has another
// offset at 40 columns.
int cellOffset(const ScreenState& screen, int row, int column) { return 2 * (screen.width * (row - 1) + (column - 1)); }

// Bytes in use at the current width: 4000 at 80 columns, 2000 at 40. The array itself keeps its
// full size.
int cellMemorySize(const ScreenState& screen) { return 2 * screen.width * screenRows; }

}  // namespace

// Does not move the cursor or check the position; row and column must already lie on the screen.
void writeGlyph(ConsoleState& s, int row, int column, std::uint8_t code) {
  ScreenState& screen = s.screen;
  if (screen.mode == ScreenMode::graphics) {
    drawTextCell(s, row, column, code);
    return;
  }
  const int offset = cellOffset(screen, row, column);
  screen.cells[offset] = code;
  screen.cells[offset + 1] = screen.attribute;
}

void Console::clearScreen() {
  noteWork(*s_);
  // The qualifier is needed: inside the member, the plain name would find the member itself, not
  // the free function.
  console::clearScreen(*s_);
}

// Blanks with the current attribute, so a background chosen through setColor fills the text
// screen. The cursor goes to row 1, column 1 in either mode.
void clearScreen(ConsoleState& s) {
  ScreenState& screen = s.screen;
  if (screen.mode == ScreenMode::graphics) {
    clearSurface(s);
  } else {
    for (int i = 0; i < cellMemorySize(screen); i += 2) {
      screen.cells[i] = ' ';
      screen.cells[i + 1] = screen.attribute;
    }
  }
  screen.row = 1;
  screen.column = 1;
}

// An absent argument passes its check and leaves its setting alone. Column is limited to the width
// here, although the stored column may reach width + 1.
void Console::locate(std::optional<int> row, std::optional<int> column, std::optional<int> cursorVisible,
                     std::optional<int> cursorStartLine, std::optional<int> cursorStopLine) {
  noteWork(*s_);
  ScreenState& screen = s_->screen;
  const auto outside = [](const std::optional<int>& v, int low, int high) { return v && (*v < low || *v > high); };
  if (outside(row, 1, screenRows) || outside(column, 1, screen.width) || outside(cursorVisible, 0, 1) ||
      outside(cursorStartLine, 0, 31) || outside(cursorStopLine, 0, 31)) {
    fatalError(5, "locate");
  }
  if (row) screen.row = *row;
  if (column) screen.column = *column;
  if (cursorVisible) screen.cursorVisible = *cursorVisible == 1;
  // A start line given alone also sets the stop line: 3 with no stop gives 3 to 3. A stop line
  // given alone keeps the old start.
  if (cursorStartLine) {
    screen.cursorStartLine = *cursorStartLine;
    screen.cursorStopLine = cursorStopLine ? *cursorStopLine : *cursorStartLine;
  } else if (cursorStopLine) {
    screen.cursorStopLine = *cursorStopLine;
  }
}

void Console::setColor(std::optional<int> foreground, std::optional<int> background, std::optional<int> border) {
  noteWork(*s_);
  ScreenState& screen = s_->screen;
  const auto outside = [](const std::optional<int>& v, int high) { return v && (*v < 0 || *v > high); };
  if (screen.mode == ScreenMode::graphics || outside(foreground, 31) || outside(background, 15) ||
      outside(border, 15)) {
    fatalError(5, "setColor");
  }
  if (foreground) screen.foreground = *foreground;
  if (background) screen.background = *background;
  if (border) screen.border = *border;
  // Foregrounds 16 to 31 set bit 7 and keep their low four bits; the background keeps three bits.
  // Foreground 20 on background 9 gives 128 + 16 * 1 + 4 = 148, while the fields still hold 20 and
  // 9. Cells already written keep their old attribute.
  screen.attribute = static_cast<std::uint8_t>((screen.foreground >= 16 ? 128 : 0) + 16 * (screen.background % 8) +
                                               screen.foreground % 16);
}

// Resets colours, cursor lines and position, but leaves cursorVisible as it was. Mode and width
// are set first because the clearing below depends on them.
void setWidthOrMode(ConsoleState& s, ScreenMode mode, int width) {
  ScreenState& screen = s.screen;
  screen.mode = mode;
  // Graphics counts as 80 columns whatever width was passed.
  screen.width = mode == ScreenMode::graphics ? 80 : width;
  screen.foreground = 7;
  screen.background = 0;
  screen.border = 0;
  screen.attribute = 7;
  screen.cursorStartLine = 6;
  screen.cursorStopLine = 7;
  if (mode == ScreenMode::graphics) {
    clearSurface(s);
  } else {
    for (int i = 0; i < cellMemorySize(screen); i += 2) {
      screen.cells[i] = ' ';
      screen.cells[i + 1] = 7;
    }
  }
  screen.row = 1;
  screen.column = 1;
}

void Console::setWidth(int columns) {
  noteWork(*s_);
  if (columns != 40 && columns != 80) fatalError(5, "setWidth");
  // Compares the width only: in graphics, which has width 80, asking for 80 changes nothing, while
  // 40 switches to text.
  if (columns == s_->screen.width) return;
  setWidthOrMode(*s_, ScreenMode::text, columns);
}

void Console::setScreenMode(ScreenMode mode) {
  noteWork(*s_);
  // Asking for text while in text keeps the present width, even 40; coming back from graphics
  // gives 80.
  if (mode == s_->screen.mode) return;
  setWidthOrMode(*s_, mode, 80);
}

// In graphics a negative code reads as character 0, and the attribute is reported as 7 whatever
// the colours are.
ScreenCell Console::screenCell(int row, int column) const {
  const ScreenState& screen = s_->screen;
  if (row < 1 || row > screenRows || column < 1 || column > screen.width) {
    console::fatalError(*s_, 5, "screenCell");
  }
  if (screen.mode == ScreenMode::graphics) {
    // The graphics surface keeps no cell memory: report the character written there, if any.
    const std::int16_t code = s_->graphics.cellText[80 * (row - 1) + (column - 1)];
    return ScreenCell{static_cast<std::uint8_t>(code < 0 ? 0 : code), 7};
  }
  const int offset = cellOffset(screen, row, column);
  return ScreenCell{screen.cells[offset], screen.cells[offset + 1]};
}

// Even offsets hold characters, odd ones attributes. The limit follows the width, so at 40 columns
// offset 2000 is already refused.
std::uint8_t Console::readScreenByte(int offset) const {
  const ScreenState& screen = s_->screen;
  if (screen.mode == ScreenMode::graphics || offset < 0 || offset >= cellMemorySize(screen)) {
    console::fatalError(*s_, 5, "readScreenByte");
  }
  return screen.cells[offset];
}

// Writing an odd offset recolours that one cell; the attribute used for later writes stays the
// same.
void Console::writeScreenByte(int offset, std::uint8_t value) {
  noteWork(*s_);
  ScreenState& screen = s_->screen;
  if (screen.mode == ScreenMode::graphics || offset < 0 || offset >= cellMemorySize(screen)) {
    fatalError(5, "writeScreenByte");
  }
  screen.cells[offset] = value;
}

int Console::width() const { return s_->screen.width; }
ScreenMode Console::screenMode() const { return s_->screen.mode; }
int Console::cursorRow() const { return s_->screen.row; }
int Console::cursorColumn() const { return s_->screen.column; }
bool Console::cursorVisible() const { return s_->screen.cursorVisible; }
int Console::foreground() const { return s_->screen.foreground; }
int Console::background() const { return s_->screen.background; }
int Console::border() const { return s_->screen.border; }
std::uint8_t Console::attribute() const { return s_->screen.attribute; }

}  // namespace console
