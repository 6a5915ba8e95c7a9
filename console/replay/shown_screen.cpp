/*
 * Reduces a display frame to a CRC-32 for comparison and to 25 readable strings, leaving the
 * cursor, border and time out of both.
 */
#include "replay/shown_screen.hpp"

#include "console/console.hpp"
#include "replay/crc32.hpp"

namespace console::platform::replay {

std::uint32_t screenCheck(const DisplayFrame& frame) {
  const std::uint8_t kind[2] = {static_cast<std::uint8_t>(frame.mode == ScreenMode::text ? 0 : 1),
                                static_cast<std::uint8_t>(frame.width)};
  std::uint32_t crc = crc32(0, kind, sizeof kind);
  if (frame.mode == ScreenMode::text) {
    // Two bytes a cell: 4000 bytes at width 80.
    return crc32(crc, frame.cells, static_cast<std::size_t>(2 * frame.width * 25));
  }
  crc = crc32(crc, frame.pixels, 640 * 200);
  for (int i = 0; i < 80 * 25; ++i) {
    // A drawn-over cell holds -1, whose low byte equals that of character 255; the second byte
    // tells them apart, {255, 1} against {255, 0}.
    const std::uint8_t code[2] = {static_cast<std::uint8_t>(frame.cellText[i] & 0xff),
                                  static_cast<std::uint8_t>(frame.cellText[i] < 0 ? 1 : 0)};
    crc = crc32(crc, code, sizeof code);
  }
  return crc;
}

std::vector<std::string> screenRows(const DisplayFrame& frame) {
  std::vector<std::string> rows(25);
  for (int row = 0; row < 25; ++row) {
    std::string cp437;
    for (int column = 0; column < frame.width; ++column) {
      const int cell = row * frame.width + column;
      // The character is the first byte of its pair: at width 80, row 1, column 2 is cell 82, byte
      // 164.
      const int code = frame.mode == ScreenMode::text ? frame.cells[2 * cell] : frame.cellText[cell];
      cp437 += code < 0 ? ' ' : static_cast<char>(code);
    }
    std::string text = utf8FromCp437(cp437);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    rows[row] = std::move(text);
  }
  return rows;
}

}  // namespace console::platform::replay
