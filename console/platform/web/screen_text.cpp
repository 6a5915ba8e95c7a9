/*
 * Reads a display frame into 25 UTF-8 strings, one code per cell, taking cellText in graphics mode
 * and cells in text mode, with spaces where the frame has neither.
 */
#include "platform/web/screen_text.hpp"

#include "console/console.hpp"

namespace console::platform::web {

std::vector<std::string> screenRows(const DisplayFrame& frame) {
  constexpr int rows = 25;
  const bool graphics = frame.mode == ScreenMode::graphics;
  const int width = graphics ? 80 : (frame.width == 40 ? 40 : 80);
  std::vector<std::string> out(rows);
  for (int row = 0; row < rows; ++row) {
    std::string codes;
    for (int column = 0; column < width; ++column) {
      const int i = row * width + column;
      int code = ' ';
      if (graphics) {
        if (frame.cellText != nullptr && frame.cellText[i] >= 0) code = frame.cellText[i];
      } else if (frame.cells != nullptr) {
        // Two bytes a cell, code first: row 1, column 3 of 80 is cell 83, byte 166.
        code = frame.cells[2 * i];
      }
      codes += static_cast<char>(code);
    }
    out[static_cast<std::size_t>(row)] = utf8FromCp437(codes);
  }
  return out;
}

}  // namespace console::platform::web
