// A text screen holding all 256 codes in light grey on black: code k at row
// k / 32 + 1, column 2 x (k mod 32) + 1, a blank between codes.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.hpp"

namespace terminal_testing {

struct CodeChart {
  std::array<std::uint8_t, 4000> cells{};
  CodeChart() {
    for (std::size_t i = 0; i < cells.size(); i += 2) cells[i] = ' ', cells[i + 1] = 7;
    for (int code = 0; code < 256; ++code) {
      cells[static_cast<std::size_t>(2 * (80 * (code / 32) + 2 * (code % 32)))] = static_cast<std::uint8_t>(code);
    }
  }
  console::platform::DisplayFrame frame() const {
    console::platform::DisplayFrame f;
    f.cells = cells.data();
    return f;
  }
};

}  // namespace terminal_testing
