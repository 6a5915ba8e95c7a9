// A graphics-mode frame for the image tests: the surface's pixels, the text
// written in its cells, the cursor.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.hpp"

namespace terminal_testing {

struct SurfaceFrame {
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(640 * 200, 0);
  std::vector<std::int16_t> text = std::vector<std::int16_t>(2000, -1);  // -1: drawn over
  bool cursor = true;
  int cursorRow = 12, cursorColumn = 40;

  console::platform::DisplayFrame frame() const {
    console::platform::DisplayFrame f;
    f.mode = console::ScreenMode::graphics;
    f.pixels = pixels.data();
    f.cellText = text.data();
    f.cursorVisible = cursor;
    f.cursorRow = cursorRow, f.cursorColumn = cursorColumn;
    return f;
  }
  // A row of pixels from x1 to x2.
  void line(int x1, int x2, int y) {
    for (int x = x1; x <= x2; ++x) pixels[y * 640 + x] = 1;
  }
};

}  // namespace terminal_testing
