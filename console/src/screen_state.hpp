// The text screen's state: cell memory, cursor, colours and mode.
#pragma once

#include <array>
#include <cstdint>

#include "console/console.hpp"

namespace console {

inline constexpr int screenRows = 25;
inline constexpr int windowRows = 24;  // rows 1-24 scroll, row 25 never does

struct ScreenState {
  ScreenMode mode = ScreenMode::text;
  int width = 80;
  // Cell memory of the widest text mode; 40 columns uses the first 2000 bytes.
  std::array<std::uint8_t, 2 * 80 * screenRows> cells{};
  int row = 1;
  int column = 1;  // 1 to width + 1
  bool cursorVisible = false;
  int cursorStartLine = 6;
  int cursorStopLine = 7;
  int foreground = 7;
  int background = 0;
  int border = 0;
  std::uint8_t attribute = 7;
  // The text mode the program started in, restored at its end if changed.
  int startWidth = 80;

  ScreenState() {
    for (std::size_t i = 0; i < cells.size(); i += 2) {
      cells[i] = ' ';
      cells[i + 1] = 7;
    }
  }
};

}  // namespace console
