#include "platform/ansi/screen_renderer.hpp"

#include <algorithm>

#include "platform/ansi/glyph_width.hpp"
#include "platform/ansi/utf8_text.hpp"

namespace console::platform::ansi {

namespace {

int digits(int n) { return n >= 100 ? 3 : (n >= 10 ? 2 : 1); }

// A space shows no foreground, so its colour need not be set or compared.
bool showsForeground(char32_t glyph) { return glyph != U' '; }

std::string moveRight(int n) { return n == 1 ? "\x1b[C" : "\x1b[" + std::to_string(n) + "C"; }
std::string moveLeft(int n) { return n == 1 ? "\b" : "\x1b[" + std::to_string(n) + "D"; }
std::string moveToColumn(int column) { return column == 1 ? "\r" : "\x1b[" + std::to_string(column) + "G"; }

// Rewriting a cell whose glyph may be drawn wide would lose the cursor's column.
constexpr int neverRewrite = 1 << 20;

// Resets the scrolling margins, homes the cursor and clears the screen.
constexpr std::string_view clearScreen = "\x1b[r\x1b[H\x1b[2J";
// Ends the synchronized output a whole redraw is wrapped in.
constexpr std::string_view wholeEnd = "\x1b[?2026l";

// The cell as this blink phase shows it: a blinking cell is its blank while
// blink is off.
PictureCell inBlinkPhase(PictureCell cell, bool blinkOn) {
  if (cell.blink && !blinkOn) cell.glyph = U' ';
  return cell;
}

// The background most blanks have: a whole redraw clears in it, and those
// blanks need no writing.
int commonBlankBackground(const CellPicture& picture, bool blinkOn) {
  std::array<int, 8> blanks{};
  for (int row = 1; row <= pictureRows; ++row) {
    for (int column = 1; column <= picture.width; ++column) {
      const PictureCell cell = inBlinkPhase(picture.at(row, column), blinkOn);
      if (cell.glyph == U' ') ++blanks[cell.background & 7];
    }
  }
  return static_cast<int>(std::max_element(blanks.begin(), blanks.end()) - blanks.begin());
}

}  // namespace

ScreenRenderer::ScreenRenderer(RenderStyle style) : style_(style) {
  for (int colour = 0; colour < 16; ++colour) {
    foregroundCodes_[colour] = sgrColour(style.colours, colour, false);
    backgroundCodes_[colour] = sgrColour(style.colours, colour, true);
  }
}

std::string ScreenRenderer::cursorPosition(int row, int column) {
  if (row == 1 && column == 1) return "\x1b[H";
  if (column == 1) return "\x1b[" + std::to_string(row) + "H";
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

std::string ScreenRenderer::cursorShapeSequence(CursorShape shape) const {
  // The PC cursor blinks. The Linux console has its own sizes: 2 an underline,
  // 4 the lower half, which is the PC's insert-mode block exactly.
  if (style_.linuxConsole) return shape == CursorShape::block ? "\x1b[?4c" : "\x1b[?2c";
  return shape == CursorShape::block ? "\x1b[1 q" : "\x1b[3 q";
}

std::string ScreenRenderer::cursorShapeReset() const { return style_.linuxConsole ? "\x1b[?0c" : "\x1b[0 q"; }

std::string ScreenRenderer::modesBack() const { return "\x1b[?2026l\x1b[?7h" + cursorShapeReset() + "\x1b[?25h"; }

void ScreenRenderer::appendColours(std::string& out, int foreground, int background) const {
  const bool setForeground = foreground >= 0 && foreground != sgrForeground_;
  const bool setBackground = background != sgrBackground_;
  if (!setForeground && !setBackground) return;
  out += "\x1b[";
  if (setForeground) out += foregroundCodes_[foreground];
  if (setBackground) {
    if (setForeground) out += ';';
    // Cells have backgrounds 0-7; the border of a 40-column screen may be bright.
    out += backgroundCodes_[background];
  }
  out += 'm';
}

int ScreenRenderer::writeCost(const PictureCell& cell, int& foreground, int& background) const {
  if (!widthCertain(cell.glyph)) return neverRewrite;
  int cost = style_.charset ? 1 : utf8Length(cell.glyph);
  const bool setForeground = showsForeground(cell.glyph) && cell.foreground != foreground;
  const bool setBackground = cell.background != background;
  if (setForeground || setBackground) {
    cost += 3 + (setForeground ? static_cast<int>(foregroundCodes_[cell.foreground].size()) : 0) +
            (setBackground ? static_cast<int>(backgroundCodes_[cell.background].size()) : 0) +
            (setForeground && setBackground ? 1 : 0);
  }
  if (setForeground) foreground = cell.foreground;
  background = cell.background;
  return cost;
}

void ScreenRenderer::moveTo(std::string& out, int row, int column) {
  if (anchored_ && row == cursorRow_ && column == cursorColumn_) return;
  std::string best = cursorPosition(row, column);
  auto consider = [&best](std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  // Relative moves only from where this frame has put the cursor itself and
  // counted every column since: whatever else moved it between frames (a
  // resize, another program's output) cannot shift the rest of the picture.
  if (anchored_ && cursorRow_ != 0 && row >= cursorRow_ && row - cursorRow_ <= 3) {
    // Line feeds never scroll here: the target row is on the screen, below the cursor.
    const std::string down(static_cast<std::size_t>(row - cursorRow_), '\n');
    if (cursorColumn_ == column) {
      consider(down);
    } else if (cursorColumn_ != 0 && column > cursorColumn_) {
      consider(down + moveRight(column - cursorColumn_));
    } else if (cursorColumn_ != 0) {
      consider(down + moveLeft(cursorColumn_ - column));
    }
    consider(down + moveToColumn(column));
  }
  out += best;
  cursorRow_ = row;
  cursorColumn_ = column;
  anchored_ = true;
}

void ScreenRenderer::writeCell(std::string& out, const PictureCell& cell, int row, int column) {
  appendColours(out, showsForeground(cell.glyph) ? cell.foreground : -1, cell.background);
  if (showsForeground(cell.glyph)) sgrForeground_ = cell.foreground;
  sgrBackground_ = cell.background;
  appendGlyph(out, cell.glyph);
  Shown& shown = shownAt(row, column);
  shown.glyph = cell.glyph;
  shown.foreground = cell.foreground;
  shown.background = cell.background;
  // After the last column the terminal waits to wrap; where its cursor is then
  // differs between terminals, so it counts as not known. After a glyph that
  // some terminals draw two columns wide the row is still known (the glyph had
  // room on it), the column is not.
  const int terminalCol = column + offset_;
  if (terminalCol >= size_.columns) {
    cursorRow_ = cursorColumn_ = 0;
  } else if (!widthCertain(cell.glyph)) {
    cursorColumn_ = 0;
  } else {
    cursorColumn_ = terminalCol + 1;
  }
}

void ScreenRenderer::appendGlyph(std::string& out, char32_t glyph) {
  if (!style_.charset) {
    appendUtf8(out, glyph);
    return;
  }
  const LocaleCharset::Encoded encoded = style_.charset->encode(glyph);
  if (encoded.lineDrawing != lineDrawingShown_ &&
      (encoded.lineDrawing || changedByLineDrawing(encoded.byte) || static_cast<unsigned char>(encoded.byte) >= 0x80)) {
    out += encoded.lineDrawing ? lineDrawingOn : lineDrawingOff;
    lineDrawingShown_ = encoded.lineDrawing;
  }
  out += encoded.byte;
}

void ScreenRenderer::beginWhole(std::string& out, int background) {
  // Hide the cursor, reset the scrolling margins, clear in the colour of most
  // blanks, home. Autowrap off: a glyph in the last column, even one the
  // terminal draws two columns wide, then never wraps or scrolls the screen.
  out += "\x1b[?2026h\x1b[?25l\x1b[?7l";
  resetCharacterSet(out);
  if (!style_.eraseInColour) {
    // The clear leaves the terminal's own colours: every cell is written.
    out += "\x1b[0m";
    out += clearScreen;
    shown_.fill(Shown{});
    sgrForeground_ = sgrBackground_ = -1;
    border_ = -1;
  } else {
    out += "\x1b[0;" + backgroundCodes_[background] + "m";
    out += clearScreen;
    shown_.fill(Shown{U' ', 7, static_cast<std::uint8_t>(background)});
    sgrForeground_ = -1;
    sgrBackground_ = background;
    border_ = background;  // the clear painted the margins too
  }
  cursorRow_ = cursorColumn_ = 1;
  anchored_ = true;
  cursorVisible_ = 0;
}

void ScreenRenderer::resetCharacterSet(std::string& out) {
  if (!style_.charset) return;
  out += lineDrawingOff;
  lineDrawingShown_ = false;
}

void ScreenRenderer::drawMargins(std::string& out, int border) {
  // Beside a 40-column screen the PC shows its border colour.
  const int right = std::min(size_.columns, pictureMaxColumns) - offset_ - width_;
  if (offset_ <= 0 && right <= 0) return;
  appendColours(out, -1, border);
  sgrBackground_ = border;
  for (int row = 1; row <= pictureRows; ++row) {
    if (offset_ > 0 && !style_.eraseInColour) {
      moveTo(out, row, 1);
      out.append(static_cast<std::size_t>(offset_), ' ');
      cursorColumn_ = offset_ + 1;
    } else if (offset_ > 0) {
      // Erasing to the start of the line is shorter than that many spaces.
      moveTo(out, row, offset_);
      out += "\x1b[1K";
    }
    if (right > 0) {
      moveTo(out, row, offset_ + width_ + 1);
      if (offset_ + width_ + right == size_.columns && style_.eraseInColour) {
        out += "\x1b[K";
      } else {
        out.append(static_cast<std::size_t>(right), ' ');
        cursorColumn_ = offset_ + width_ + right + 1;
        if (cursorColumn_ > size_.columns) cursorRow_ = cursorColumn_ = 0;
      }
    }
  }
  border_ = border;
}

int ScreenRenderer::eraseRun(std::string& out, int row, int from, const RowChanges& changes) {
  const auto& wanted = changes.wanted;
  const PictureCell& first = wanted[from];
  if (first.glyph != U' ' || !style_.eraseInColour) return from;
  int end = from, last = from, count = 0;
  for (int c = from; c <= width_ && wanted[c].glyph == U' ' && wanted[c].background == first.background; ++c) {
    end = c;
    if (changes.changed[c]) last = c, ++count;
  }
  // To the end of the line when the picture's last column is the terminal's;
  // otherwise a count of cells, after which the cursor must still move on.
  const bool toLineEnd = end == width_ && terminalColumn(width_) == size_.columns;
  const int length = last - from + 1;
  const int eraseCost = toLineEnd ? 3 : 3 + digits(length) + 3 + digits(length);
  if (count <= eraseCost) return from;
  moveTo(out, row, terminalColumn(from));
  appendColours(out, -1, first.background);
  sgrBackground_ = first.background;
  const int upTo = toLineEnd ? width_ : last;
  out += toLineEnd ? "\x1b[K" : "\x1b[" + std::to_string(length) + "X";
  for (int c = from; c <= upTo; ++c) {
    Shown& shown = shownAt(row, c);
    shown.glyph = U' ';
    shown.background = first.background;
  }
  return upTo + 1;
}

void ScreenRenderer::finishCursor(std::string& out, const CellPicture& picture) {
  if (picture.cursorVisible) {
    // Where the cursor is believed to be already, it is not moved again: nothing
    // is written after it, so a frame that changed nothing writes nothing.
    const int row = picture.cursorRow, column = terminalColumn(picture.cursorColumn);
    if (row != cursorRow_ || column != cursorColumn_) moveTo(out, row, column);
    const int shape = static_cast<int>(picture.cursorShape);
    if (shape != cursorShape_) {
      out += cursorShapeSequence(picture.cursorShape);
      cursorShape_ = shape;
    }
    if (cursorVisible_ != 1) {
      out += "\x1b[?25h";
      cursorVisible_ = 1;
    }
  } else if (cursorVisible_ != 0) {
    out += "\x1b[?25l";
    cursorVisible_ = 0;
  }
}

std::string ScreenRenderer::render(const CellPicture& picture, bool blinkOn, TerminalSize size) {
  if (!holdsScreen(size)) return renderSizeRequest(picture.width, size);
  requestShown_ = false;
  anchored_ = false;
  const bool whole = place(picture.width, size);
  std::string out;
  if (whole) beginWhole(out, commonBlankBackground(picture, blinkOn));
  if (picture.border != border_) drawMargins(out, picture.border);
  RowChanges changes;
  for (int row = 1; row <= pictureRows; ++row) {
    compareRow(picture, blinkOn, row, changes);
    drawChanges(out, row, changes);
  }
  finishCursor(out, picture);
  if (whole) out += wholeEnd;
  return out;
}

std::string ScreenRenderer::renderSizeRequest(int width, TerminalSize size) {
  if (requestShown_ && size == size_ && width == width_) return {};
  std::string out = "\x1b[?25l\x1b[0m";
  out += clearScreen;
  resetCharacterSet(out);
  out += sizeRequestRows(pictureMaxColumns, pictureRows, size);
  requestShown_ = true;
  whole_ = true;
  size_ = size;
  width_ = width;
  sgrForeground_ = sgrBackground_ = -1;
  cursorRow_ = cursorColumn_ = 0;
  cursorVisible_ = 0;
  return out;
}

bool ScreenRenderer::place(int width, TerminalSize size) {
  const int offset = (std::min(size.columns, pictureMaxColumns) - width) / 2;
  const bool whole = whole_ || !(size == size_) || width != width_ || offset != offset_;
  whole_ = false;
  size_ = size;
  width_ = width;
  offset_ = offset;
  return whole;
}

void ScreenRenderer::compareRow(const CellPicture& picture, bool blinkOn, int row, RowChanges& changes) const {
  // Taken once: the compiler cannot know that the stores into changes leave
  // them alone, and would read them again for every cell.
  const int width = width_;
  const PictureCell* pictureRow = &picture.at(row, 1);
  const Shown* shownRow = &shownAt(row, 1);
  for (int column = 1; column <= width; ++column) {
    const PictureCell cell = inBlinkPhase(pictureRow[column - 1], blinkOn);
    const Shown& shown = shownRow[column - 1];
    changes.wanted[column] = cell;
    changes.changed[column] = shown.glyph != cell.glyph || shown.background != cell.background ||
                              (showsForeground(cell.glyph) && shown.foreground != cell.foreground);
  }
  markCoveredCells(row, changes);
}

void ScreenRenderer::markCoveredCells(int row, RowChanges& changes) const {
  // A terminal that drew a symbol two columns wide covered the cell after it
  // (before it, in the last column).
  for (int column = 1; column <= width_; ++column) {
    const char32_t shownGlyph = shownAt(row, column).glyph;
    if (!changes.changed[column] || shownGlyph == 0 || widthCertain(shownGlyph)) continue;
    if (column < width_) changes.changed[column + 1] = true;
    if (terminalColumn(column) == size_.columns && column > 1) changes.changed[column - 1] = true;
  }
}

void ScreenRenderer::drawChanges(std::string& out, int row, const RowChanges& changes) {
  int column = 1;  // the first cell of the row not looked at yet
  while (true) {
    int next = column;
    while (next <= width_ && !changes.changed[next]) ++next;
    if (next > width_) break;
    if (const int after = eraseRun(out, row, next, changes); after != next) {
      column = after;
      continue;
    }
    if (next > column) rewriteIfCheaper(out, row, column, next, changes);
    moveTo(out, row, terminalColumn(next));
    writeCell(out, changes.wanted[next], row, next);
    column = next + 1;
  }
}

void ScreenRenderer::rewriteIfCheaper(std::string& out, int row, int from, int to, const RowChanges& changes) {
  if (!anchored_ || cursorRow_ != row || cursorColumn_ != terminalColumn(from)) return;
  int foreground = sgrForeground_, background = sgrBackground_;
  int rewrite = 0;
  for (int c = from; c < to; ++c) rewrite += writeCost(changes.wanted[c], foreground, background);
  const int gap = to - from;
  const int move = gap == 1 ? 3 : 3 + digits(gap);
  if (rewrite > move) return;
  for (int c = from; c < to; ++c) writeCell(out, changes.wanted[c], row, c);
}

std::string ScreenRenderer::renderFitting(const CellPicture& picture, TerminalSize size) {
  std::string out;
  size_ = size;
  width_ = picture.width;
  offset_ = std::max(0, (std::min(size.columns, pictureMaxColumns) - picture.width) / 2);
  beginWhole(out, 0);
  for (int row = 1; row <= std::min(size.rows, pictureRows); ++row) {
    for (int column = 1; column <= width_ && terminalColumn(column) <= size.columns; ++column) {
      moveTo(out, row, terminalColumn(column));
      writeCell(out, picture.at(row, column), row, column);
    }
  }
  out += wholeEnd;
  whole_ = true;
  requestShown_ = false;
  return out;
}

}  // namespace console::platform::ansi
