// The entry editor. The entry is laid out cell after cell from where the
// cursor stood when it began; rows that it reaches below row 24 are scrolled in
// only when a character is drawn there, as printing does.
#include "line_editor.hpp"

#include <algorithm>
#include <optional>

#include "console_state.hpp"
#include "keyboard.hpp"

namespace console {

namespace {

constexpr std::size_t batchSize = 16;
// Cursor shapes in scan lines of the 8-line cell.
constexpr int overwriteStartLine = 7, overwriteStopLine = 7;  // a thin underline
constexpr int insertStartLine = 4, insertStopLine = 7;        // the lower half

enum class Action {
  type,
  enter,
  backspace,
  erase,
  left,
  right,
  home,
  end,
  wordLeft,
  wordRight,
  eraseToEnd,
  eraseAll,
  toggleInsert,
  tab,
  nothing,
  beep,
  stop
};

struct KeyEffect {
  Action action;
  bool insertOff;  // the key switches insert mode off before it acts
};

KeyEffect effectOf(const platform::Key& key) {
  if (key.character == 0) {
    switch (key.scan) {
      case 0: return {Action::stop, false};  // Ctrl-Break
      case scan::home: return {Action::home, true};
      case scan::left: return {Action::left, true};
      case scan::right: return {Action::right, true};
      case scan::end: return {Action::end, true};
      case scan::insert: return {Action::toggleInsert, false};
      case scan::del: return {Action::erase, false};
      case scan::ctrlLeft: return {Action::wordLeft, true};
      case scan::ctrlRight: return {Action::wordRight, true};
      case scan::ctrlEnd: return {Action::eraseToEnd, true};
      default: break;
    }
    const bool functionKey = (key.scan >= scan::f1 && key.scan <= scan::f10) || key.scan == scan::f11 ||
                             key.scan == scan::f12;
    return {functionKey ? Action::nothing : Action::beep, false};
  }
  switch (key.character) {
    case 2: return {Action::wordLeft, true};
    case 3: return {Action::stop, true};
    case 5: return {Action::eraseToEnd, true};
    case 6: return {Action::wordRight, true};
    case 7: return {Action::beep, false};
    case 8: return {Action::backspace, false};
    case 9: return {Action::tab, false};
    case 10: return {Action::nothing, true};
    case 11: return {Action::home, true};
    case 12: return {Action::beep, false};
    case 13: return {Action::enter, true};
    case 14: return {Action::end, true};
    case 18: return {Action::toggleInsert, false};
    case 20: return {Action::nothing, false};
    case 21:
    case 27: return {Action::eraseAll, true};
    case 28: return {Action::right, true};
    case 29: return {Action::left, true};
    // Ctrl-^ and Ctrl-_ are the control-key forms of Up and Down: a beep like them.
    case 30:
    case 31: return {Action::beep, false};
    default: return {Action::type, false};
  }
}

bool isWordCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

struct Cell {
  int row;
  int column;
};

class Entry {
 public:
  explicit Entry(Console& con) : con_(con), s_(consoleState(con)), width_(s_.screen.width) {
    startRow_ = s_.screen.row;
    startColumn_ = s_.screen.column;
    if (startRow_ == screenRows) {
      // Row 25 holds what fits after the start; the rest goes into the text window.
      row25Count_ = static_cast<std::size_t>(width_ - startColumn_ + 1);
      windowRow_ = windowRows + 1;
      windowColumn_ = 1;
    } else {
      windowRow_ = startRow_;
      windowColumn_ = startColumn_;
    }
    savedStartLine_ = s_.screen.cursorStartLine;
    savedStopLine_ = s_.screen.cursorStopLine;
  }

  std::string run() {
    showCursor();
    for (;;) {
      const std::optional<platform::Key> key = takeKeyboardKey(s_);
      if (!key) {
        pollFoundNothing(s_, PollSees::keysOnly);
        continue;
      }
      pollFoundSomething(s_);
      const KeyEffect effect = effectOf(*key);
      if (effect.insertOff) insert_ = false;
      if (effect.action == Action::type) {
        typeCharacters(takeBatch(*key));
      } else if (effect.action == Action::enter) {
        break;
      } else {
        act(effect.action);
      }
      placeCursor();
      showCursor();
    }
    placeCursor();
    hideCursor();
    return text_;
  }

 private:
  // The key and the characters typed after it, up to a batch; the first other
  // key is kept in the look-ahead for the next round.
  std::string takeBatch(const platform::Key& first) {
    std::string batch(1, static_cast<char>(first.character));
    while (batch.size() < batchSize) {
      const std::optional<platform::Key> next = takeKeyboardKey(s_);
      if (!next) break;
      if (effectOf(*next).action != Action::type) {
        s_.keyboard.lookAhead = next;
        break;
      }
      batch += static_cast<char>(next->character);
    }
    return batch;
  }

  void act(Action action) {
    const std::size_t length = text_.size();
    switch (action) {
      case Action::backspace:
        if (length == 0) break;
        if (cursor_ > 0) --cursor_;
        text_.erase(cursor_, 1);
        redraw(cursor_, length);
        break;
      case Action::erase:
        if (cursor_ == length) break;
        text_.erase(cursor_, 1);
        redraw(cursor_, length);
        break;
      case Action::left:
        if (cursor_ > 0) --cursor_;
        break;
      case Action::right:
        if (cursor_ < length) {
          ++cursor_;
        } else {
          typeCharacters(" ");
        }
        break;
      case Action::home: cursor_ = 0; break;
      case Action::end: cursor_ = length; break;
      case Action::wordLeft:
        while (cursor_ > 0 && !isWordCharacter(text_[cursor_ - 1])) --cursor_;
        while (cursor_ > 0 && isWordCharacter(text_[cursor_ - 1])) --cursor_;
        break;
      case Action::wordRight:
        while (cursor_ < length && isWordCharacter(text_[cursor_])) ++cursor_;
        while (cursor_ < length && !isWordCharacter(text_[cursor_])) ++cursor_;
        break;
      case Action::eraseToEnd:
        text_.resize(cursor_);
        redraw(cursor_, length);
        break;
      case Action::eraseAll:
        text_.clear();
        cursor_ = 0;
        redraw(0, length);
        break;
      case Action::toggleInsert: insert_ = !insert_; break;
      case Action::tab: typeCharacters(std::string(8 - cursor_ % 8, ' ')); break;
      case Action::beep: soundBell(s_); break;
      case Action::stop: stop(); break;
      case Action::type:
      case Action::enter:
      case Action::nothing: break;
    }
  }

  // Characters go in together or, if they would take the entry past its
  // limit, not at all, with one beep.
  void typeCharacters(const std::string& characters) {
    const std::size_t length = text_.size();
    const std::size_t newLength = insert_ ? length + characters.size() : std::max(length, cursor_ + characters.size());
    if (newLength > maxEntryLength) {
      soundBell(s_);
      return;
    }
    if (insert_) {
      text_.insert(cursor_, characters);
    } else {
      text_.replace(cursor_, std::min(characters.size(), length - cursor_), characters);
    }
    const std::size_t from = cursor_;
    cursor_ += characters.size();
    redraw(from, length);
  }

  // Ctrl-C or Ctrl-Break: "*Break*" after the entry, a new row, and the end.
  [[noreturn]] void stop() {
    cursor_ = text_.size();
    placeCursor();
    hideCursor();
    con_.breakProgram();
  }

  // Redraws the entry from one position on, blanking the rest of a longer old text.
  void redraw(std::size_t from, std::size_t oldLength) {
    for (std::size_t i = from; i < text_.size(); ++i) draw(i, static_cast<std::uint8_t>(text_[i]));
    for (std::size_t i = std::max(from, text_.size()); i < oldLength; ++i) draw(i, ' ');
  }

  void draw(std::size_t index, std::uint8_t code) {
    Cell cell = cellOf(index);
    if (index >= row25Count_ && cell.row > windowRows) {
      for (int n = cell.row - windowRows; n > 0; --n) {
        s_.screen.row = windowRows;
        newline(s_);  // scrolls the text window
        --windowRow_;
        if (startRow_ <= windowRows) --startRow_;
      }
      cell = cellOf(index);
    }
    if (cell.row >= 1) writeGlyph(s_, cell.row, cell.column, code);
  }

  // Where entry position index is shown; rows past 24 are not yet scrolled in.
  Cell cellOf(std::size_t index) const {
    if (index < row25Count_) return {screenRows, startColumn_ + static_cast<int>(index)};
    const long linear =
        static_cast<long>(windowRow_ - 1) * width_ + (windowColumn_ - 1) + static_cast<long>(index - row25Count_);
    const long row = linear >= 0 ? linear / width_ : -((-linear + width_ - 1) / width_);
    return {static_cast<int>(row) + 1, static_cast<int>(linear - row * width_) + 1};
  }

  // The console's cursor at the entry cursor. At the end of the entry, on the
  // first column of a row it has not reached, the cursor stands past the last
  // column of the row above, as after printing.
  void placeCursor() {
    Cell cell = cellOf(cursor_);
    const bool pastRowEnd = cursor_ == text_.size() && cursor_ >= row25Count_ && cell.column == 1 &&
                            (cursor_ > 0 || startColumn_ > width_);
    if (pastRowEnd) {
      if (cursor_ == 0) {
        cell = {startRow_, startColumn_};
      } else {
        cell = cellOf(cursor_ - 1);
        ++cell.column;
      }
    }
    s_.screen.row = std::clamp(cell.row, 1, screenRows);
    s_.screen.column = cell.column;
  }

  void showCursor() {
    s_.screen.cursorVisible = true;
    s_.screen.cursorStartLine = insert_ ? insertStartLine : overwriteStartLine;
    s_.screen.cursorStopLine = insert_ ? insertStopLine : overwriteStopLine;
  }

  void hideCursor() {
    s_.screen.cursorVisible = false;
    s_.screen.cursorStartLine = savedStartLine_;
    s_.screen.cursorStopLine = savedStopLine_;
  }

  Console& con_;
  ConsoleState& s_;
  const int width_;
  std::string text_;
  std::size_t cursor_ = 0;
  bool insert_ = false;
  int startRow_ = 1;
  int startColumn_ = 1;
  std::size_t row25Count_ = 0;  // leading characters shown on row 25
  int windowRow_ = 1;           // where the rest begins, counted through the text window
  int windowColumn_ = 1;
  int savedStartLine_ = 0;
  int savedStopLine_ = 0;
};

}  // namespace

std::string runEntry(Console& con) { return Entry(con).run(); }

void Console::breakProgram() {
  putText(*s_, "*Break*");
  newline(*s_);
  endProgram(breakExitCode);
}

}  // namespace console
