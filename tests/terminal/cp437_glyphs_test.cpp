// What a terminal shows for each of the 256 codes, read back from a terminal
// emulator and compared with the standard mapping of code page 437.
#include <gtest/gtest.h>

#include <array>

#include "platform/terminal/cell_picture.hpp"
#include "platform/terminal/screen_renderer.hpp"
#include "support/cp437_unicode.hpp"
#include "virtual_terminal.hpp"

namespace {

using namespace console::platform;
using namespace console::platform::terminal;
using terminal_testing::VirtualTerminal;

TEST(TerminalGlyphs, EveryCodeShowsItsCodePage437Glyph) {
  // Code k at row k / 32 + 1, column 2 x (k mod 32) + 1, a blank between codes.
  std::array<std::uint8_t, 4000> cells{};
  for (std::size_t i = 0; i < cells.size(); i += 2) cells[i] = ' ', cells[i + 1] = 7;
  for (int code = 0; code < 256; ++code) {
    cells[static_cast<std::size_t>(2 * (80 * (code / 32) + 2 * (code % 32)))] = static_cast<std::uint8_t>(code);
  }
  DisplayFrame frame;
  frame.cells = cells.data();
  VirtualTerminal vt;
  ScreenRenderer renderer;
  vt.feed(renderer.render(composePicture(frame, PixelStyle::braille), true, TerminalSize{80, 25}));
  for (int code = 0; code < 256; ++code) {
    const auto seen = vt.cell(code / 32 + 1, 2 * (code % 32) + 1);
    EXPECT_EQ(static_cast<std::uint32_t>(seen.glyph),
              static_cast<std::uint32_t>(testing_support::cp437Glyphs[static_cast<std::size_t>(code)]))
        << "code " << code;
  }
}

}  // namespace
