// What a terminal shows for each of the 256 codes, read back from a terminal
// emulator and compared with the standard mapping of code page 437.
#include <gtest/gtest.h>

#include <array>

#include "code_chart.hpp"
#include "platform/ansi/cell_picture.hpp"
#include "platform/ansi/screen_renderer.hpp"
#include "support/cp437_unicode.hpp"
#include "support/virtual_terminal.hpp"

namespace {

using namespace console::platform;
using namespace console::platform::ansi;
using terminal_testing::VirtualTerminal;

TEST(TerminalGlyphs, EveryCodeShowsItsCodePage437Glyph) {
  const terminal_testing::CodeChart chart;
  const DisplayFrame frame = chart.frame();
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
