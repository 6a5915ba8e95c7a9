// The sixteen PC colours as a terminal shows them in each colour mode, read
// back from a terminal emulator.
#include <gtest/gtest.h>

#include <array>

#include "platform/ansi/cell_picture.hpp"
#include "platform/ansi/screen_renderer.hpp"
#include "platform/ansi/terminal_colours.hpp"
#include "support/virtual_terminal.hpp"

namespace {

using namespace console::platform;
using namespace console::platform::ansi;
using terminal_testing::VirtualTerminal;

using Rgb = std::array<int, 3>;
// Indexed by PC colour number. Bit 0 (blue), bit 1 (green) and bit 2 (red) each give 170 in their
// channel, and bit 3 adds 85 to all three: colour 9 is 0+85, 0+85, 170+85. Colour 6 breaks the
// pattern with green at 85, not 170, which makes it brown instead of dark yellow.
constexpr Rgb pcRgb[16] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                           {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                           {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                           {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
// PC colour to the terminal's own 16-colour palette: the PC has blue first, ANSI red.
constexpr int ansiIndex[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// Squared distance, without the root, because callers compare distances and never need their size.
// The largest, black to white, is 3 * 255 * 255 = 195075 and fits an int.
int distance(const Rgb& a, const Rgb& b) {
  int d = 0;
  for (int i = 0; i < 3; ++i) d += (a[i] - b[i]) * (a[i] - b[i]);
  return d;
}

// Row 1: the 16 foregrounds on black; row 2: the 8 backgrounds under an 'x';
// row 3: all 16 attributes 0x70-0x7F, foreground on light grey.
CellPicture allColours() {
  std::array<std::uint8_t, 4000> cells{};
  // Two bytes a cell, character then attribute, 80 * 25 * 2 = 4000. Blanks in attribute 7 go in
  // first, so that cells outside the three test rows are ordinary empty text and not zero bytes.
  for (std::size_t i = 0; i < cells.size(); i += 2) cells[i] = ' ', cells[i + 1] = 7;
  // Row and column count from 1, as in the emulator's cells that are read back later. Row 3,
  // column 5 is cell 2 * 80 + 4 = 164, so its character is byte 328 and its attribute byte 329.
  auto put = [&](int row, int column, std::uint8_t attribute) {
    cells[2 * (80 * (row - 1) + column - 1)] = 'x';
    cells[2 * (80 * (row - 1) + column - 1) + 1] = attribute;
  };
  for (int colour = 0; colour < 16; ++colour) {
    put(1, 1 + colour, static_cast<std::uint8_t>(colour));
    put(3, 1 + colour, static_cast<std::uint8_t>(0x70 | colour));
  }
  // The shift binds before the or: colour 4 gives 0x4F, white on red. Stopping at 7 keeps the
  // attribute's top bit clear.
  for (int colour = 0; colour < 8; ++colour) put(2, 1 + colour, static_cast<std::uint8_t>(colour << 4 | 15));
  DisplayFrame frame;
  // The frame borrows the local array, so the picture has to be composed before this function
  // returns.
  frame.cells = cells.data();
  return composePicture(frame, PixelStyle::braille);
}

// One half counts at a time. With an index of 0 or more, rgb stays at zeros; with -1 the colour is
// in rgb. A 24-bit answer therefore cannot match a palette entry that a test expects.
struct Decoded {
  int index;  // palette index, -1 for 24-bit
  Rgb rgb;
};
Decoded foregroundOf(const VirtualTerminal& vt, int row, int column) {
  const auto seen = vt.cell(row, column);
  if (seen.foreground >= 0) return {seen.foreground, {}};
  return {-1, {seen.red, seen.green, seen.blue}};
}
Decoded backgroundOf(const VirtualTerminal& vt, int row, int column) {
  const auto seen = vt.cell(row, column);
  if (seen.background >= 0) return {seen.background, {}};
  return {-1, {seen.backRed, seen.backGreen, seen.backBlue}};
}

// xterm's 256-colour palette, which other terminals follow: from index 16 a
// 6 x 6 x 6 cube of the levels 0, 95, 135, 175, 215, 255, from 232 greys 8, 18, ... 238.
Rgb xtermEntry(int index) {
  // Valid for 16 to 255 only: a lower index would make cube negative and read outside level. The
  // greys run from 232, which is 8, to 255, which is 8 + 10 * 23 = 238.
  if (index >= 232) return {8 + 10 * (index - 232), 8 + 10 * (index - 232), 8 + 10 * (index - 232)};
  const int level[6] = {0, 95, 135, 175, 215, 255};
  // The cube number is read as three base-6 digits, red first. Entry 130 is 114 = 3 * 36 + 1 * 6 +
  // 0, so levels 3, 1, 0: 175, 95, 0.
  const int cube = index - 16;
  return {level[cube / 36], level[cube / 6 % 6], level[cube % 6]};
}

// The fixed entries (16-255; 0-15 are each terminal's own) nearest to the colour.
int nearestFixedEntry(const Rgb& colour) {
  int best = 16;
  for (int index = 17; index < 256; ++index) {
    // A strict comparison, so of two equally near entries the lower index stays. PC light grey
    // (170, 170, 170) is at 75 from the cube's 175s but at 12 from the grey 168, so 248 wins.
    if (distance(xtermEntry(index), colour) < distance(xtermEntry(best), colour)) best = index;
  }
  return best;
}

// What the emulator shows for a PC colour in each mode: its own palette's
// entry, the nearest fixed 256-colour entry, or the exact colour.
void expectShown(ColourMode mode, const Decoded& seen, int colour, const std::string& where) {
  switch (mode) {
    // PC blue, colour 1, has to come back as palette entry 4. In this mode the shade is the
    // terminal's own affair, so the index is compared and not an RGB value.
    case ColourMode::ansi16: EXPECT_EQ(seen.index, ansiIndex[colour]) << where; break;
    case ColourMode::indexed256: EXPECT_EQ(seen.index, nearestFixedEntry(pcRgb[colour])) << where; break;
    case ColourMode::truecolor: EXPECT_EQ(seen.rgb, pcRgb[colour]) << where; break;
  }
}

// A fresh emulator and renderer for each mode, so nothing drawn in the previous mode can stand in
// for a colour this mode fails to send.
TEST(TerminalColours, EachModeShowsAllSixteenAttributes) {
  for (const ColourMode mode : {ColourMode::ansi16, ColourMode::indexed256, ColourMode::truecolor}) {
    VirtualTerminal vt;
    ScreenRenderer renderer(RenderStyle{.colours = mode});
    vt.feed(renderer.render(allColours(), true, TerminalSize{80, 25}));
    auto expect = [&](const Decoded& seen, int colour, const char* what) {
      const std::string where =
          std::string(what) + " colour " + std::to_string(colour) + " mode " + std::to_string(static_cast<int>(mode));
      // Brightness has to come from the colour code itself; a bright colour made with bold would
      // fail here.
      EXPECT_FALSE(vt.cell(1, 1 + colour).bold) << where;
      expectShown(mode, seen, colour, where);
    };
    // Colour 12 is checked in column 13: attribute 0x0C in row 1, then 0x7C in row 3, whose
    // background must be 7 whatever the foreground is.
    for (int colour = 0; colour < 16; ++colour) {
      expect(foregroundOf(vt, 1, 1 + colour), colour, "foreground");
      expect(foregroundOf(vt, 3, 1 + colour), colour, "foreground on grey");
      expect(backgroundOf(vt, 3, 1 + colour), 7, "background");
    }
    for (int colour = 0; colour < 8; ++colour) expect(backgroundOf(vt, 2, 1 + colour), colour, "background");
  }
}

// The border is the one place here where a bright colour fills a background: the attributes in the
// other test stop at background 7. One renderer draws all sixteen borders in turn, so each has to
// replace the one before it on the same emulated screen.
TEST(TerminalColours, EachModeShowsTheBrightBorderColoursBesideA40ColumnScreen) {
  std::array<std::uint8_t, 2000> cells{};
  for (std::size_t i = 0; i < cells.size(); i += 2) cells[i] = ' ', cells[i + 1] = 7;
  for (const ColourMode mode : {ColourMode::ansi16, ColourMode::indexed256, ColourMode::truecolor}) {
    VirtualTerminal vt;
    ScreenRenderer renderer(RenderStyle{.colours = mode});
    for (int border = 0; border < 16; ++border) {
      DisplayFrame frame;
      frame.width = 40;
      frame.cells = cells.data();
      frame.border = border;
      vt.feed(renderer.render(composePicture(frame, PixelStyle::braille), true, TerminalSize{80, 25}));
      // A 40-column picture leaves (80 - 40) / 2 = 20 columns on each side. Columns 1 and 20 are
      // the edges of the left border, 61 and 80 those of the right.
      for (int column : {1, 20, 61, 80}) {
        expectShown(mode, backgroundOf(vt, 13, column), border,
                    "border " + std::to_string(border) + " column " + std::to_string(column) + " mode " +
                        std::to_string(static_cast<int>(mode)));
      }
    }
  }
}

// Colour 6 stands in column 7. The literal 130 checks the result apart from nearestFixedEntry,
// which the other tests rely on: (175, 95, 0) is at 25 + 100 + 0 = 125 from brown's (170, 85, 0).
TEST(TerminalColours, BrownIsBrownOnA256ColourTerminal) {
  VirtualTerminal vt;
  ScreenRenderer renderer(RenderStyle{.colours = ColourMode::indexed256});
  vt.feed(renderer.render(allColours(), true, TerminalSize{80, 25}));
  EXPECT_EQ(foregroundOf(vt, 1, 7).index, 130);
  // The parentheses round the Rgb keep the macro from splitting its arguments at the commas inside
  // the braces.
  EXPECT_EQ(xtermEntry(130), (Rgb{175, 95, 0}));
}

TEST(TerminalColours, ModeComesFromColortermThenTerm) {
  struct Case {
    const char* colorTerm;
    const char* term;
    ColourMode mode;
  };
  // COLORTERM decides when it is exactly "truecolor" or "24bit", even under a plain xterm. Other
  // values, such as "yes", an empty one or the spelling "truecolour", leave the choice to TERM,
  // where a 256color name gives the indexed palette and the rest get 16 colours.
  const Case cases[] = {
      {"truecolor", "xterm-256color", ColourMode::truecolor},
      {"24bit", "xterm", ColourMode::truecolor},
      {nullptr, "xterm-256color", ColourMode::indexed256},
      {"", "screen-256color", ColourMode::indexed256},
      {"yes", "tmux-256color", ColourMode::indexed256},
      {nullptr, "xterm", ColourMode::ansi16},
      {nullptr, "linux", ColourMode::ansi16},
      {nullptr, nullptr, ColourMode::ansi16},
      {"truecolour", "vt100", ColourMode::ansi16},
  };
  for (const Case& c : cases) {
    // A null pointer stands for an unset variable and must not be streamed as a C string, hence
    // the "(none)".
    EXPECT_EQ(colourModeFor(c.colorTerm, c.term), c.mode)
        << (c.colorTerm ? c.colorTerm : "(none)") << " " << (c.term ? c.term : "(none)");
  }
}

}  // namespace
