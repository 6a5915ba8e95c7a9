/*
 * Keeps a 640 x 200 picture in step with the frames it is given, repainting only cells that
 * differ. Each paint compares the frame with the painter's own copy, flags cells in dirty_, stores
 * the new state, redraws the flagged cells from that state and joins them into rectangles. A blink
 * repaint sends the stored frame down the same path, so the copies may be compared with
 * themselves.
 */
#include "platform/picture_painter.hpp"

#include <algorithm>
#include <cstring>

#include "platform/glyphs.hpp"

namespace console::platform {

namespace {

constexpr int cellLines = 8;
constexpr int rows = 25;

constexpr std::array<std::uint32_t, 16> palette = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};

bool cursorCovers(int line, int start, int stop) {
  // A start after the stop wraps round the cell; lines past the eighth show nothing.
  return start <= stop ? (line >= start && line <= stop) : (line >= start || line <= stop);
}

// Graphics frames count as 80 columns whatever their width says, which gives blocks of 8 x 8
// pixels.
int columnsOf(const DisplayFrame& frame) { return frame.mode == ScreenMode::text && frame.width == 40 ? 40 : 80; }

// What a frame without cells or pixels shows: blank light grey on black, or a black surface.
const std::uint8_t* blankCells() {
  // Built once and kept for the whole run, so the pointer handed out stays valid. The 80-column
  // size also serves 40 columns, which read only the first half.
  static const auto cells = [] {
    std::array<std::uint8_t, 2 * 80 * rows> c{};
    for (std::size_t i = 0; i < c.size(); i += 2) {
      c[i] = ' ';
      c[i + 1] = 0x07;
    }
    return c;
  }();
  return cells.data();
}

const std::uint8_t* blankPixels() {
  static const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(pictureWidth) * pictureHeight, 0);
  return pixels.data();
}

}  // namespace

std::uint32_t pcColour(int colour) { return palette[static_cast<std::size_t>(colour & 0x0F)]; }

bool frameBlinks(const DisplayFrame& frame) {
  if (frame.cursorVisible) return true;
  if (frame.mode != ScreenMode::text || frame.cells == nullptr) return false;
  const int width = columnsOf(frame);
  for (int i = 0; i < width * rows; ++i) {
    if (frame.cells[2 * i + 1] & 0x80) return true;
  }
  return false;
}

// A new painter has painted nothing yet, so this paint covers the whole picture.
std::vector<std::uint32_t> composePicture(const DisplayFrame& frame, bool blinkOn) {
  PicturePainter painter;
  painter.paint(frame, blinkOn);
  return painter.picture();
}

PicturePainter::PicturePainter() : picture_(static_cast<std::size_t>(pictureWidth) * pictureHeight, palette[0]) {}

// The returned list is the painter's own and is overwritten by the next paint.
const std::vector<PictureRect>& PicturePainter::paint(const DisplayFrame& frame, bool blinkOn) {
  markChanges(frame, blinkOn, false);
  collectRects();
  return rects_;
}

const std::vector<PictureRect>& PicturePainter::paintBlink(bool blinkOn) {
  if (!painted_) {
    rects_.clear();
    return rects_;
  }
  // last_ points at the painter's own copies, so no cell contents differ and only blinking cells
  // and the cursor can be flagged.
  return paint(last_, blinkOn);
}

void PicturePainter::markChanges(const DisplayFrame& frame, bool blinkOn, bool whole) {
  const int width = columnsOf(frame);
  const int count = width * rows;
  // A change of mode or width makes the old copies useless for comparison, as the cell layout or
  // the buffer in use is different.
  whole = whole || !painted_ || frame.mode != last_.mode || width != columnsOf(last_);
  std::fill(dirty_.begin(), dirty_.end(), false);
  if (whole) std::fill(dirty_.begin(), dirty_.begin() + count, true);

  if (frame.mode == ScreenMode::text) {
    const std::uint8_t* cells = frame.cells != nullptr ? frame.cells : blankCells();
    const std::size_t bytes = static_cast<std::size_t>(2 * count);
    if (whole) {
      cells_.assign(cells, cells + bytes);
      pixels_.clear();
    } else {
      const bool phaseTurned = blinkOn != blinkOn_;
      for (int i = 0; i < count; ++i) {
        const std::uint8_t attribute = cells[2 * i + 1];
        // A blinking cell with unchanged bytes still looks different once the phase turns.
        dirty_[i] = cells[2 * i] != cells_[2 * i] || attribute != cells_[2 * i + 1] ||
                    (phaseTurned && (attribute & 0x80) != 0);
      }
      // On a blink repaint source and target are the same buffer, which memcpy does not allow.
      if (cells != cells_.data()) std::memcpy(cells_.data(), cells, bytes);
    }
  } else {
    const std::uint8_t* pixels = frame.pixels != nullptr ? frame.pixels : blankPixels();
    const std::size_t bytes = static_cast<std::size_t>(pictureWidth) * pictureHeight;
    if (whole) {
      pixels_.assign(pixels, pixels + bytes);
      cells_.clear();
    } else {
      for (int row = 0; row < rows; ++row) {
        for (int line = 0; line < cellLines; ++line) {
          const std::size_t start = static_cast<std::size_t>((row * cellLines + line) * pictureWidth);
          // Comparing the whole line first spares the 80 block comparisons on lines that did not
          // change.
          if (std::memcmp(pixels + start, pixels_.data() + start, pictureWidth) == 0) continue;
          for (int column = 0; column < 80; ++column) {
            const std::size_t at = start + static_cast<std::size_t>(column * 8);
            if (std::memcmp(pixels + at, pixels_.data() + at, 8) != 0) dirty_[row * 80 + column] = true;
          }
        }
      }
      if (pixels != pixels_.data()) std::memcpy(pixels_.data(), pixels, bytes);
    }
  }

  // In the off phase this stays a default mark, so a cursor blinking away counts as a change and
  // its cell is redrawn without it.
  CursorMark cursor;
  if (frame.cursorVisible && blinkOn) {
    cursor.shown = true;
    // The frame counts from 1. Clamping keeps the cell index within dirty_: row 0 becomes row 0
    // here, and row 26 becomes 24.
    cursor.row = std::clamp(frame.cursorRow, 1, rows) - 1;
    cursor.column = std::clamp(frame.cursorColumn, 1, width) - 1;
    cursor.startLine = frame.cursorStartLine;
    cursor.stopLine = frame.cursorStopLine;
  }
  if (!whole && cursor != cursor_) {
    // The old cell must be redrawn to wipe the cursor, the new one to show it.
    if (cursor_.shown) dirty_[cursor_.row * width + cursor_.column] = true;
    if (cursor.shown) dirty_[cursor.row * width + cursor.column] = true;
  }

  // All this state must be set before the paintCell loop, which reads it instead of the frame. The
  // pointers are turned to the copies so that the caller's buffers are not needed after the paint.
  last_ = frame;
  last_.width = width;
  last_.cells = frame.mode == ScreenMode::text ? cells_.data() : nullptr;
  last_.pixels = frame.mode == ScreenMode::graphics ? pixels_.data() : nullptr;
  last_.cellText = nullptr;  // text on the surface is already in its pixels
  cursor_ = cursor;
  blinkOn_ = blinkOn;
  blinks_ = frameBlinks(last_);
  painted_ = true;

  for (int i = 0; i < count; ++i) {
    if (dirty_[i]) paintCell(i / width, i % width);
  }
}

// Draws one cell from the stored state, overwriting all its pixels, so nothing of the old contents
// needs clearing.
void PicturePainter::paintCell(int row, int column) {
  const int width = columnsOf(last_);
  const int cellWidth = pictureWidth / width;
  const int pixelWidth = cellWidth / 8;  // 40 columns: every pixel doubled across
  std::uint32_t* top = &picture_[static_cast<std::size_t>(row * cellLines * pictureWidth + column * cellWidth)];
  std::uint32_t cursorColour = palette[15];
  if (last_.mode == ScreenMode::text) {
    const std::size_t i = static_cast<std::size_t>(2 * (row * width + column));
    const std::uint8_t attribute = cells_[i + 1];
    // Bits 4-6 are the background, bits 0-3 the foreground and bit 7 the blink: 0x1E is colour 14
    // on colour 1, and 0x9E is the same but blinking.
    const std::uint32_t background = palette[(attribute >> 4) & 0x07];
    const bool hidden = (attribute & 0x80) != 0 && !blinkOn_;
    const std::uint32_t foreground = hidden ? background : palette[attribute & 0x0F];
    cursorColour = palette[attribute & 0x0F];
    const GlyphRows& glyph = glyphRows(cells_[i]);
    for (int line = 0; line < cellLines; ++line) {
      std::uint32_t* target = top + line * pictureWidth;
      for (int bit = 0; bit < 8; ++bit) {
        const std::uint32_t colour = (glyph[line] & (0x80 >> bit)) ? foreground : background;
        for (int d = 0; d < pixelWidth; ++d) *target++ = colour;
      }
    }
  } else {
    // Colour 1 of the two-colour surface is white, colour 0 black.
    for (int line = 0; line < cellLines; ++line) {
      const std::uint8_t* source =
          &pixels_[static_cast<std::size_t>((row * cellLines + line) * pictureWidth + column * 8)];
      std::uint32_t* target = top + line * pictureWidth;
      for (int x = 0; x < 8; ++x) target[x] = source[x] ? palette[15] : palette[0];
    }
  }
  // The cursor goes on last, since it covers the glyph's lines.
  if (cursor_.shown && cursor_.row == row && cursor_.column == column) {
    for (int line = 0; line < cellLines; ++line) {
      if (!cursorCovers(line, cursor_.startLine, cursor_.stopLine)) continue;
      std::fill_n(top + line * pictureWidth, cellWidth, cursorColour);
    }
  }
}

// Joins flagged cells into runs along each row, then stacks equal runs. At 80 columns, columns 3-5
// flagged on rows 2 and 3 give {24, 16, 24, 8}, which grows to a height of 16.
void PicturePainter::collectRects() {
  rects_.clear();
  const int width = columnsOf(last_);
  const int cellWidth = pictureWidth / width;
  std::size_t previousRow = 0;  // where the rectangles ending on the row above begin
  for (int row = 0; row < rows; ++row) {
    const std::size_t thisRow = rects_.size();
    for (int column = 0; column < width;) {
      if (!dirty_[row * width + column]) {
        ++column;
        continue;
      }
      int end = column;
      while (end < width && dirty_[row * width + end]) ++end;
      const PictureRect run{column * cellWidth, row * cellLines, (end - column) * cellWidth, cellLines};
      // A run under one of the same extent on the row above makes that one taller.
      bool merged = false;
      for (std::size_t k = previousRow; k < thisRow; ++k) {
        PictureRect& above = rects_[k];
        if (above.x == run.x && above.width == run.width && above.y + above.height == run.y) {
          above.height += cellLines;
          merged = true;
          break;
        }
      }
      if (!merged) rects_.push_back(run);
      column = end;
    }
    // Rectangles that grew this row stay candidates for the next one.
    std::size_t first = rects_.size();
    // Finds the first rectangle that reaches this row's bottom. Later ones may have ended higher
    // up, which is why the merge test also compares the bottom edge.
    for (std::size_t k = 0; k < rects_.size(); ++k) {
      if (rects_[k].y + rects_[k].height == (row + 1) * cellLines) {
        first = k;
        break;
      }
    }
    previousRow = first;
  }
}

}  // namespace console::platform
