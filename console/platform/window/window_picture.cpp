/*
 * Turns a frame into colours in one pass over a fresh buffer: first the two-colour pixels or the
 * text cells, then the cursor over them. Text cells come as pairs of bytes, character then
 * attribute, 25 rows of 40 or 80. Blinking is decided by the caller's phase alone, so the same
 * frame and phase give the same picture.
 */
#include "platform/window/window_picture.hpp"

#include "glyphs.hpp"

namespace console::platform::window {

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

int clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

}  // namespace

std::uint32_t pcColour(int colour) { return palette[static_cast<std::size_t>(colour & 0x0F)]; }

bool frameBlinks(const DisplayFrame& frame) {
  // The cursor is drawn in graphics too, so it counts before the mode is looked at.
  if (frame.cursorVisible) return true;
  if (frame.mode != ScreenMode::text || frame.cells == nullptr) return false;
  const int width = frame.width == 40 ? 40 : 80;
  for (int i = 0; i < width * rows; ++i) {
    if (frame.cells[2 * i + 1] & 0x80) return true;
  }
  return false;
}

std::vector<std::uint32_t> composePicture(const DisplayFrame& frame, bool blinkOn) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(pictureWidth) * pictureHeight, palette[0]);
  int width = 80;
  // White serves where no cell gives the cursor a colour: in graphics, or without cells.
  int cursorForeground = 15;
  if (frame.mode == ScreenMode::graphics) {
    // Colour 1 of the two-colour surface is white, colour 0 black.
    if (frame.pixels != nullptr) {
      for (std::size_t i = 0; i < out.size(); ++i) out[i] = frame.pixels[i] ? palette[15] : palette[0];
    }
  } else {
    width = frame.width == 40 ? 40 : 80;
    const int pixelWidth = pictureWidth / (width * 8);  // 40 columns: every pixel doubled across
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < width; ++column) {
        const int i = row * width + column;
        const std::uint8_t code = frame.cells ? frame.cells[2 * i] : ' ';
        const std::uint8_t attribute = frame.cells ? frame.cells[2 * i + 1] : 7;
        // The attribute's top bit means blinking, which leaves three bits for the background: 0x9E
        // is colour 14 on colour 1, blinking.
        const std::uint32_t background = palette[(attribute >> 4) & 0x07];
        const bool hidden = (attribute & 0x80) != 0 && !blinkOn;
        const std::uint32_t foreground = hidden ? background : palette[attribute & 0x0F];
        const GlyphRows& glyph = glyphRows(code);
        for (int line = 0; line < cellLines; ++line) {
          std::uint32_t* target = &out[static_cast<std::size_t>((row * cellLines + line) * pictureWidth +
                                                                column * cellLines * pixelWidth)];
          for (int bit = 0; bit < 8; ++bit) {
            // The glyph's highest bit is its leftmost pixel.
            const std::uint32_t colour = (glyph[line] & (0x80 >> bit)) ? foreground : background;
            for (int d = 0; d < pixelWidth; ++d) *target++ = colour;
          }
        }
      }
    }
  }
  if (frame.cursorVisible && blinkOn) {
    // Positions count from 1; one outside the screen moves to the nearest edge, which keeps the
    // writes below inside the buffer.
    const int row = clamp(frame.cursorRow, 1, rows) - 1;
    const int column = clamp(frame.cursorColumn, 1, width) - 1;
    if (frame.mode == ScreenMode::text && frame.cells != nullptr) {
      cursorForeground = frame.cells[2 * (row * width + column) + 1] & 0x0F;
    }
    const int cellWidth = pictureWidth / width;
    for (int line = 0; line < cellLines; ++line) {
      if (!cursorCovers(line, frame.cursorStartLine, frame.cursorStopLine)) continue;
      std::uint32_t* target =
          &out[static_cast<std::size_t>((row * cellLines + line) * pictureWidth + column * cellWidth)];
      for (int x = 0; x < cellWidth; ++x) target[x] = palette[static_cast<std::size_t>(cursorForeground)];
    }
  }
  return out;
}

}  // namespace console::platform::window
