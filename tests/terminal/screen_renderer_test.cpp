// The renderer's bytes, fed to a real terminal emulator, must show what cell
// memory holds: every glyph, every colour, blinking, the cursor, after resizes.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <vector>

#include "console/console.hpp"
#include "platform/ansi/cell_picture.hpp"
#include "platform/ansi/glyph_width.hpp"
#include "platform/ansi/screen_renderer.hpp"
#include "support/virtual_terminal.hpp"

namespace {

using console::unicodeForCp437;
using namespace console::platform;
using namespace console::platform::ansi;
using terminal_testing::SymbolWidth;
using terminal_testing::VirtualTerminal;

// PC colour to the terminal's palette index: the PC has blue first, ANSI red.
constexpr int paletteIndex[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

struct TextScreen {
  int width = 80;
  std::array<std::uint8_t, 4000> cells{};
  bool cursorVisible = false;
  int cursorRow = 1, cursorColumn = 1, startLine = 6, stopLine = 7;
  int border = 0;

  TextScreen() {
    for (std::size_t i = 0; i < cells.size(); i += 2) cells[i] = ' ', cells[i + 1] = 7;
  }
  void put(int row, int column, std::uint8_t code, std::uint8_t attribute) {
    const int at = 2 * (width * (row - 1) + (column - 1));
    cells[at] = code;
    cells[at + 1] = attribute;
  }
  void text(int row, int column, std::string_view utf8, std::uint8_t attribute) {
    for (const char c : console::cp437FromUtf8(utf8)) put(row, column++, static_cast<std::uint8_t>(c), attribute);
  }
  std::uint8_t code(int row, int column) const { return cells[2 * (width * (row - 1) + (column - 1))]; }
  std::uint8_t attribute(int row, int column) const { return cells[2 * (width * (row - 1) + (column - 1)) + 1]; }

  CellPicture picture() const {
    DisplayFrame frame;
    frame.width = width;
    frame.cells = cells.data();
    frame.cursorVisible = cursorVisible;
    frame.cursorRow = cursorRow;
    frame.cursorColumn = cursorColumn;
    frame.cursorStartLine = startLine;
    frame.cursorStopLine = stopLine;
    frame.border = border;
    return composePicture(frame, PixelStyle::braille);
  }
};

bool symbolAt(const TextScreen& screen, int row, int column) {
  return column >= 1 && column <= screen.width && !widthIsCertain(unicodeForCp437(screen.code(row, column)));
}

// Every cell of the screen as the emulator shows it at (row, column + offset),
// compared with cell memory; returns the mismatches, described. Where the
// emulator draws symbols two columns wide, a symbol's own cell and the cells it
// covers (the one after it; the one before it in the last column) are not
// compared: only that nothing else moved.
std::vector<std::string> differences(const VirtualTerminal& vt, const TextScreen& screen, bool blinkOn, int offset = 0,
                                     SymbolWidth symbols = SymbolWidth::one) {
  std::vector<std::string> out;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= screen.width; ++column) {
      if (symbols == SymbolWidth::two && (symbolAt(screen, row, column) || symbolAt(screen, row, column - 1) ||
                                          (column + offset == 79 && symbolAt(screen, row, column + 1)))) {
        continue;
      }
      const std::uint8_t code = screen.code(row, column), attribute = screen.attribute(row, column);
      const bool hidden = (attribute & 0x80) && !blinkOn;
      const char32_t glyph = hidden ? U' ' : unicodeForCp437(code);
      const auto seen = vt.cell(row, column + offset);
      std::ostringstream problem;
      if (seen.glyph != glyph)
        problem << " glyph U+" << std::hex << static_cast<std::uint32_t>(seen.glyph) << " wanted U+"
                << static_cast<std::uint32_t>(glyph) << std::dec;
      if (seen.background != paletteIndex[(attribute >> 4) & 7]) {
        problem << " background " << seen.background << " wanted " << paletteIndex[(attribute >> 4) & 7];
      }
      if (glyph != U' ' && seen.foreground != paletteIndex[attribute & 15]) {
        problem << " foreground " << seen.foreground << " wanted " << paletteIndex[attribute & 15];
      }
      if (seen.bold) problem << " bold";
      if (!problem.str().empty()) {
        out.push_back("row " + std::to_string(row) + " column " + std::to_string(column) + ":" + problem.str());
      }
    }
  }
  return out;
}

#define EXPECT_SHOWS(vt, screen, blinkOn, ...)                                                        \
  do {                                                                                                \
    const auto problems = differences(vt, screen, blinkOn, ##__VA_ARGS__);                            \
    EXPECT_TRUE(problems.empty()) << problems.size() << " cells differ, first: " << problems.front(); \
  } while (false)

constexpr TerminalSize fullSize{80, 25};

// A maze-like screen: box-drawing walls, dots, pills, a face, a score line.
TextScreen mazeScreen() {
  TextScreen s;
  for (int row = 1; row <= 23; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const bool wall = row == 1 || row == 23 || column == 1 || column == 80 || (row % 4 == 0 && column % 10 < 6);
      if (wall) {
        s.put(row, column, row == 1 || row == 23 ? 205 : 186, 0x01 | 0x08);  // bright blue walls
      } else {
        s.put(row, column, (row + column) % 17 == 0 ? 4 : 249, 0x0E);  // pills and dots in yellow
      }
    }
  }
  s.put(12, 40, 2, 0x0E);
  const std::string score = "SCORE 0000   SCREEN 1   LIVES 3";
  for (std::size_t i = 0; i < score.size(); ++i) s.put(25, 2 + static_cast<int>(i), score[i], 0x0F);
  return s;
}

TEST(ScreenRenderer, AllCodesInAllColourPairsShowAsTheirGlyphsAndColours) {
  VirtualTerminal vt;
  ScreenRenderer renderer;
  // 256 codes x 128 colour pairs, 2000 cells a screen, each screen a diff of the one before.
  int combination = 0;
  for (int screenNumber = 0; combination < 256 * 128; ++screenNumber) {
    TextScreen s;
    for (int i = 0; i < 2000; ++i, ++combination) {
      const int code = combination % 256;
      const int pair = (combination / 256 + screenNumber * 7) % 128;  // shift pairs between screens
      s.put(i / 80 + 1, i % 80 + 1, static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(pair));
    }
    vt.feed(renderer.render(s.picture(), true, fullSize));
    EXPECT_SHOWS(vt, s, true);
  }
}

TEST(ScreenRenderer, TruecolourShowsTheExactPcPalette) {
  VirtualTerminal vt;
  ScreenRenderer renderer(RenderStyle{.colours = ColourMode::truecolor});
  TextScreen s;
  s.put(3, 3, 'B', 0x06 | (0x01 << 4));  // brown on blue
  s.put(3, 4, 'W', 0x0F | (0x07 << 4));  // bright white on light grey
  vt.feed(renderer.render(s.picture(), true, fullSize));
  const auto brown = vt.cell(3, 3);
  EXPECT_EQ(brown.glyph, U'B');
  EXPECT_EQ((std::array{brown.red, brown.green, brown.blue}), (std::array{0xAA, 0x55, 0x00}));
  EXPECT_EQ((std::array{brown.backRed, brown.backGreen, brown.backBlue}), (std::array{0x00, 0x00, 0xAA}));
  const auto white = vt.cell(3, 4);
  EXPECT_EQ((std::array{white.red, white.green, white.blue}), (std::array{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ((std::array{white.backRed, white.backGreen, white.backBlue}), (std::array{0xAA, 0xAA, 0xAA}));
  EXPECT_FALSE(brown.bold);
}

TEST(ScreenRenderer, BlinkingCellsShowTheirBlankInTheOffPhase) {
  VirtualTerminal vt;
  ScreenRenderer renderer;
  TextScreen s = mazeScreen();
  s.put(5, 10, 'X', 0x80 | 0x04 | (0x07 << 4));  // blinking red on light grey
  s.put(5, 11, 'Y', 0x80 | 0x0E);
  vt.feed(renderer.render(s.picture(), true, fullSize));
  EXPECT_SHOWS(vt, s, true);
  const std::string off = renderer.render(s.picture(), false, fullSize);
  vt.feed(off);
  EXPECT_SHOWS(vt, s, false);
  EXPECT_EQ(vt.cell(5, 10).glyph, U' ');
  EXPECT_EQ(vt.cell(5, 10).background, 7);
  EXPECT_LE(off.size(), 24u) << "only the two blinking cells are rewritten";
  vt.feed(renderer.render(s.picture(), true, fullSize));
  EXPECT_SHOWS(vt, s, true);
}

TEST(ScreenRenderer, AFewChangedCellsWriteFewBytes) {
  VirtualTerminal vt;
  ScreenRenderer renderer;
  TextScreen s = mazeScreen();
  const std::string whole = renderer.render(s.picture(), true, fullSize);
  vt.feed(whole);
  EXPECT_SHOWS(vt, s, true);
  EXPECT_EQ(renderer.render(s.picture(), true, fullSize), "") << "nothing changed, nothing written";

  // The face moves one cell right: its old cell becomes a blank, the new one the face.
  s.put(12, 40, ' ', 0x0E);
  s.put(12, 41, 2, 0x0E);
  const std::string step = renderer.render(s.picture(), true, fullSize);
  vt.feed(step);
  EXPECT_SHOWS(vt, s, true);
  EXPECT_LE(step.size(), 20u);  // a move, a colour, a blank and a three-byte face

  // One cell in another colour, far from the last one written.
  s.put(20, 7, 'G', 0x0C | (0x01 << 4));
  const std::string one = renderer.render(s.picture(), true, fullSize);
  vt.feed(one);
  EXPECT_SHOWS(vt, s, true);
  EXPECT_LE(one.size(), 20u);

  // Scattered changes across the screen.
  for (int row = 2; row <= 22; row += 5) s.put(row, row * 3, 4, 0x0D);
  const std::string several = renderer.render(s.picture(), true, fullSize);
  vt.feed(several);
  EXPECT_SHOWS(vt, s, true);
  EXPECT_LE(several.size(), 5 * 16u);
  EXPECT_GT(whole.size(), 2000u);
}

TEST(ScreenRenderer, AWholeFrameClearsInTheColourOfMostBlanksAndWritesOnlyWhatDiffers) {
  TextScreen s;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) s.put(row, column, ' ', 0x1E);  // yellow on blue
  }
  s.text(3, 5, "HELLO", 0x1E);
  for (int column = 41; column <= 80; ++column) s.put(10, column, ' ', 0x40);  // a red end of a row
  for (int column = 1; column <= 80; ++column) s.put(12, column, static_cast<std::uint8_t>('A' + column % 26), 0x1F);
  for (int column = 30; column <= 50; ++column) s.put(14, column, ' ', 0x20);  // a green bar inside a row

  VirtualTerminal vt;
  ScreenRenderer renderer;
  const std::string whole = renderer.render(s.picture(), true, fullSize);
  vt.feed(whole);
  EXPECT_SHOWS(vt, s, true);
  EXPECT_EQ(whole.find("  "), std::string::npos) << "no blank is written as a space";
  EXPECT_NE(whole.find("\x1b[K"), std::string::npos) << "the red end of row 10 is one erase";
  EXPECT_NE(whole.find("\x1b[21X"), std::string::npos) << "the green bar is one erase";
  // The frame's own sequences, the five letters, row 12, and a move and a colour for each of the rest.
  EXPECT_LE(whole.size(), 45u + 5 + 80 + 4 * 16);

  // Later frames erase too: most of row 12 blanked, and part of row 3's word.
  for (int column = 11; column <= 80; ++column) s.put(12, column, ' ', 0x70);
  const std::string blanked = renderer.render(s.picture(), true, fullSize);
  vt.feed(blanked);
  EXPECT_SHOWS(vt, s, true);
  EXPECT_LE(blanked.size(), 20u);
  for (int column = 11; column <= 70; ++column) s.put(12, column, 'z', 0x70);
  vt.feed(renderer.render(s.picture(), true, fullSize));
  for (int column = 15; column <= 64; ++column) s.put(12, column, ' ', 0x70);
  const std::string middle = renderer.render(s.picture(), true, fullSize);
  vt.feed(middle);
  EXPECT_SHOWS(vt, s, true);
  EXPECT_NE(middle.find("\x1b[50X"), std::string::npos);
}

TEST(ScreenRenderer, CursorIsShownHiddenAndShaped) {
  VirtualTerminal vt;
  ScreenRenderer renderer;
  TextScreen s;
  vt.feed(renderer.render(s.picture(), true, fullSize));
  EXPECT_FALSE(vt.cursorVisible());

  s.cursorVisible = true;
  s.cursorRow = 10, s.cursorColumn = 5, s.startLine = 7, s.stopLine = 7;  // overwrite: a thin line
  vt.feed(renderer.render(s.picture(), true, fullSize));
  EXPECT_TRUE(vt.cursorVisible());
  EXPECT_EQ(vt.cursorShape(), VTERM_PROP_CURSORSHAPE_UNDERLINE);
  EXPECT_EQ(vt.cursorRow(), 10);
  EXPECT_EQ(vt.cursorColumn(), 5);

  s.startLine = 4;  // insert: the lower half
  s.cursorColumn = 6;
  vt.feed(renderer.render(s.picture(), true, fullSize));
  EXPECT_EQ(vt.cursorShape(), VTERM_PROP_CURSORSHAPE_BLOCK);
  EXPECT_EQ(vt.cursorColumn(), 6);

  s.put(10, 7, 'a', 7);  // writing elsewhere leaves the cursor where the console has it
  vt.feed(renderer.render(s.picture(), true, fullSize));
  EXPECT_EQ(vt.cursorRow(), 10);
  EXPECT_EQ(vt.cursorColumn(), 6);

  s.cursorVisible = false;
  vt.feed(renderer.render(s.picture(), true, fullSize));
  EXPECT_FALSE(vt.cursorVisible());
}

TEST(CursorShape, ThinShapesAreUnderlinesHalfOrMoreAreBlocks) {
  struct Case {
    int start, stop;
    CursorShape shape;
  };
  const Case cases[] = {
      {6, 7, CursorShape::underline}, {7, 7, CursorShape::underline},   {5, 7, CursorShape::underline},
      {4, 7, CursorShape::block},     {0, 7, CursorShape::block},       {0, 3, CursorShape::block},
      {6, 1, CursorShape::block},     {12, 13, CursorShape::underline}, {0, 31, CursorShape::block}};
  for (const Case& c : cases) {
    EXPECT_EQ(cursorShapeFor(c.start, c.stop), c.shape) << c.start << "-" << c.stop;
  }
}

TEST(ScreenRenderer, TooSmallATerminalShowsWhatIsNeededThenTheWholeScreenWhenItFits) {
  VirtualTerminal vt;
  ScreenRenderer renderer;
  TextScreen s = mazeScreen();
  vt.feed(renderer.render(s.picture(), true, fullSize));

  vt.resize(24, 80);
  vt.feed(renderer.render(s.picture(), true, TerminalSize{80, 24}));
  EXPECT_EQ(vt.rowText(1), "needs 80 x 25, this terminal is 80 x 24: make it one row taller");
  EXPECT_EQ(vt.rowText(2), "");
  // The game goes on meanwhile; its changes are not written over the request.
  s.put(12, 40, ' ', 0x0E);
  EXPECT_EQ(renderer.render(s.picture(), true, TerminalSize{80, 24}), "");

  vt.resize(30, 100);
  vt.feed(renderer.render(s.picture(), true, TerminalSize{100, 30}));
  EXPECT_SHOWS(vt, s, true);
  for (int row = 1; row <= 30; ++row) {
    for (int column = row > 25 ? 1 : 81; column <= 100; ++column) {
      EXPECT_EQ(vt.cell(row, column).glyph, U' ') << row << "," << column;
    }
  }
  // Smaller again, narrower this time.
  vt.resize(25, 60);
  vt.feed(renderer.render(s.picture(), true, TerminalSize{60, 25}));
  EXPECT_EQ(vt.rowText(1), "needs 80 x 25, this terminal is 60 x 25:");
  EXPECT_EQ(vt.rowText(2), "make it 20 columns wider") << "what to do, on the next row when it does not fit";
  vt.resize(25, 80);
  vt.feed(renderer.render(s.picture(), true, fullSize));
  EXPECT_SHOWS(vt, s, true);
}

TEST(ScreenRenderer, InATinyTerminalTheRequestIsCutToFitAndNeverScrolls) {
  struct Case {
    TerminalSize size;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {{20, 3}, {"needs 80 x 25, this", "make it 60 columns w", ""}},
      {{40, 1}, {"needs 80 x 25, this terminal is 40 x 1:"}},
  };
  for (const Case& c : cases) {
    VirtualTerminal vt(c.size.rows, c.size.columns);
    ScreenRenderer renderer;
    vt.feed(renderer.render(mazeScreen().picture(), true, c.size));
    for (int row = 1; row <= c.size.rows; ++row) {
      EXPECT_EQ(vt.rowText(row), c.rows[static_cast<std::size_t>(row - 1)]) << c.size.columns << " x " << c.size.rows;
    }
  }
}

TEST(ScreenRenderer, FortyColumnsAreCentred) {
  VirtualTerminal vt;
  ScreenRenderer renderer;
  TextScreen wide = mazeScreen();
  vt.feed(renderer.render(wide.picture(), true, fullSize));

  TextScreen s;
  s.width = 40;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 40; ++column) {
      s.put(row, column, static_cast<std::uint8_t>('A' + (row + column) % 26), static_cast<std::uint8_t>(row % 16));
    }
  }
  s.cursorVisible = true;
  s.cursorRow = 3, s.cursorColumn = 1;
  vt.feed(renderer.render(s.picture(), true, fullSize));
  EXPECT_SHOWS(vt, s, true, 20);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(vt.cell(row, 20).glyph, U' ');
    EXPECT_EQ(vt.cell(row, 61).glyph, U' ');
  }
  EXPECT_EQ(vt.cursorColumn(), 21);
  EXPECT_EQ(renderer.terminalColumn(1), 21);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(vt.cell(row, 1).background, 0) << "the margins show the border colour";
    EXPECT_EQ(vt.cell(row, 80).background, 0);
  }

  // A new border colour repaints the margins and nothing else.
  s.border = 1;
  const std::string border = renderer.render(s.picture(), true, fullSize);
  vt.feed(border);
  EXPECT_SHOWS(vt, s, true, 20);
  for (int row = 1; row <= 25; ++row) {
    for (int column : {1, 20, 61, 80}) EXPECT_EQ(vt.cell(row, column).background, 4) << row << "," << column;
  }
  EXPECT_LT(border.size(), 25u * 60u);
  EXPECT_EQ(vt.cursorRow(), 3);
  EXPECT_EQ(vt.cursorColumn(), 21);
}

TEST(ScreenRenderer, AResumeRedrawsWhatTheTerminalLost) {
  VirtualTerminal vt;
  ScreenRenderer renderer;
  TextScreen s = mazeScreen();
  vt.feed(renderer.render(s.picture(), true, fullSize));
  vt.feed("\x1b[0m\x1b[H\x1b[2Jshell output\r\n$ fg\r\n");  // what the shell did while stopped
  renderer.invalidate();
  const std::string redraw = renderer.render(s.picture(), true, fullSize);
  EXPECT_EQ(redraw.rfind("\x1b[?2026h", 0), 0u) << "a whole redraw is one synchronized update";
  EXPECT_NE(redraw.find("\x1b[?2026l"), std::string::npos);
  vt.feed(redraw);
  EXPECT_SHOWS(vt, s, true);
}

TEST(ScreenRenderer, GraphicsCellsShowTheirTextOrTheirPixelsAsBraille) {
  std::vector<std::uint8_t> pixels(640 * 200, 0);
  std::array<std::int16_t, 2000> cellText{};
  cellText.fill(-1);
  cellText[0] = 'R';  // row 1, column 1 holds text as written
  // Cell (2, 3): its top-left pixel and a pixel in its bottom-right 4 x 2 corner.
  const int x0 = 2 * 8, y0 = 1 * 8;
  pixels[y0 * 640 + x0] = 1;
  pixels[(y0 + 7) * 640 + x0 + 5] = 1;
  // Cell (25, 80): a full row of pixels on its scan line 2 lights dots 2 and 5.
  for (int x = 632; x < 640; ++x) pixels[(192 + 2) * 640 + x] = 1;
  DisplayFrame frame;
  frame.mode = console::ScreenMode::graphics;
  frame.pixels = pixels.data();
  frame.cellText = cellText.data();

  VirtualTerminal vt;
  ScreenRenderer renderer;
  vt.feed(renderer.render(composePicture(frame, PixelStyle::braille), true, fullSize));
  EXPECT_EQ(vt.cell(1, 1).glyph, U'R');
  EXPECT_EQ(vt.cell(2, 3).glyph, char32_t{0x2800 + 0x01 + 0x80});
  EXPECT_EQ(vt.cell(25, 80).glyph, char32_t{0x2800 + 0x02 + 0x10});
  EXPECT_EQ(vt.cell(2, 3).foreground, 15);
  EXPECT_EQ(vt.cell(2, 3).background, 0);
  EXPECT_EQ(vt.cell(10, 10).glyph, U' ');

  const CellPicture halves = composePicture(frame, PixelStyle::halfBlocks);
  EXPECT_EQ(halves.at(2, 3).glyph, U'\u2588');
  EXPECT_EQ(halves.at(25, 80).glyph, U'\u2580');
  EXPECT_EQ(halves.at(1, 1).glyph, U'R');
}

// The maze chase from the last life lost to the top-ten table: the maze with
// its figures and lives, the cleared screen, the name entry as it is typed, and
// the table with the question after it, as the game draws them.
std::vector<TextScreen> gameOverScreens() {
  std::vector<TextScreen> screens;
  TextScreen maze = mazeScreen();
  maze.text(1, 68, "☻☻☻", 0x0E);
  maze.put(16, 48, 2, 0x0E);
  maze.put(16, 42, 3, 0x0C);
  maze.put(8, 61, 4, 0x0B);
  screens.push_back(maze);
  screens.emplace_back();

  TextScreen entry;
  entry.text(2, 1, "Your score of 9 is one of the ten best so far !!!!!!", 0x07);
  entry.text(4, 1, "Enter your name..", 0x07);
  entry.cursorVisible = true;
  entry.cursorRow = 4;
  entry.cursorColumn = 18;
  screens.push_back(entry);
  for (const std::string_view typed : {"Z", "Ze", "Zed"}) {
    entry.text(4, 18, typed, 0x07);
    entry.cursorColumn = 18 + static_cast<int>(typed.size());
    screens.push_back(entry);
  }

  TextScreen table;
  table.text(1, 13, "╔═══════ Name ═════════╦═ Score ═╦═ Screens ═╦═ Ghosts ═╗", 0x70);
  for (int row = 2; row <= 20; ++row)
    table.text(row, 13, "║                      ║         ║           ║          ║", 0x70);
  table.text(21, 13, "╚══════════════════════╩═════════╩═══════════╩══════════╝", 0x70);
  const std::string_view names[] = {"Amy", "Zed", "Bob"};
  for (int i = 1; i <= 10; ++i) {
    table.text(2 * i, 15, i <= 3 ? names[i - 1] : "", 0x07);
    table.text(2 * i, 37, i <= 3 ? " " + std::to_string(12 - 3 * i) + " " : " 0 ", 0x07);
    table.text(2 * i, 51, i <= 3 ? " 1 " : " 0 ", 0x07);
    table.text(2 * i, 62, i <= 3 ? " 1 " : " 0 ", 0x07);
  }
  table.text(24, 1, "Do you want another game ( Y or N )? ", 0x07);
  table.cursorVisible = true;
  table.cursorRow = 24;
  table.cursorColumn = 38;
  screens.push_back(table);
  return screens;
}

TEST(ScreenRenderer, TheTopTenTableAfterTheNameEntryShowsEveryRowInItsPlace) {
  struct Case {
    const char* terminal;
    SymbolWidth symbols;
    std::string_view betweenFrames;  // what else moves the terminal's cursor meanwhile
  };
  const Case cases[] = {
      {"one column for every glyph", SymbolWidth::one, ""},
      {"symbols drawn two columns wide", SymbolWidth::two, ""},
      {"the cursor moved by another program between frames", SymbolWidth::one, "\x1b[3B\r"},
  };
  for (const Case& c : cases) {
    VirtualTerminal vt(25, 80, c.symbols);
    ScreenRenderer renderer;
    const std::vector<TextScreen> screens = gameOverScreens();
    for (const TextScreen& screen : screens) {
      vt.feed(renderer.render(screen.picture(), true, fullSize));
      if (&screen == &screens[3]) {
        EXPECT_EQ(vt.rowText(4), "Enter your name..Z") << c.terminal;
      }
      vt.feed(c.betweenFrames);
    }
    EXPECT_SHOWS(vt, screens.back(), true);
    EXPECT_EQ(vt.rowText(2), "            ║ Amy                  ║ 9       ║     1     ║    1     ║") << c.terminal;
    EXPECT_EQ(vt.rowText(3), "            ║                      ║         ║           ║          ║") << c.terminal;
    EXPECT_EQ(vt.rowText(4), "            ║ Zed                  ║ 6       ║     1     ║    1     ║") << c.terminal;
    EXPECT_EQ(vt.rowText(24), "Do you want another game ( Y or N )?") << c.terminal;
  }
}

TEST(ScreenRenderer, InATerminalThatDrawsSymbolsTwoColumnsWideNothingElseMoves) {
  // Every code in every colour pair, each screen a diff of the one before: after
  // each symbol the renderer must place the next cell itself.
  VirtualTerminal vt(25, 80, SymbolWidth::two);
  ScreenRenderer renderer;
  int combination = 0;
  for (int screenNumber = 0; combination < 256 * 128; ++screenNumber) {
    TextScreen s;
    for (int i = 0; i < 2000; ++i, ++combination) {
      const int code = (combination * 7) % 256;
      const int pair = (combination / 256 + screenNumber * 5) % 128;
      s.put(i / 80 + 1, i % 80 + 1, static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(pair));
    }
    vt.feed(renderer.render(s.picture(), true, fullSize));
    EXPECT_SHOWS(vt, s, true, 0, SymbolWidth::two);
  }
  // A maze chase: the figures step one cell at a time among dots and pills.
  TextScreen maze = mazeScreen();
  vt.feed(renderer.render(maze.picture(), true, fullSize));
  EXPECT_SHOWS(vt, maze, true, 0, SymbolWidth::two);
  for (int step = 0; step < 30; ++step) {
    for (int figure = 0; figure < 5; ++figure) {
      const int row = 3 + 4 * figure, column = 10 + (step + figure * 13) % 60;
      maze.put(row, column, 249, 0x0E);
      maze.put(row, column + 1, static_cast<std::uint8_t>(2 + figure), 0x0C);
    }
    vt.feed(renderer.render(maze.picture(), true, fullSize));
    EXPECT_SHOWS(vt, maze, true, 0, SymbolWidth::two);
  }
}

TEST(ScreenRenderer, WhenASymbolDrawnTwoColumnsWideGoesTheCellItCoveredComesBack) {
  // It covered the cell after it, or the one before it in the last column;
  // in cell memory only the symbol's own cell changes, each frame.
  for (const int column : {5, 80}) {
    VirtualTerminal vt(25, 80, SymbolWidth::two);
    ScreenRenderer renderer;
    TextScreen s;
    s.text(1, 3, "abcd", 0x07);
    s.text(1, 76, "wxyz", 0x07);
    vt.feed(renderer.render(s.picture(), true, fullSize));
    s.put(1, column, 2, 0x0E);
    vt.feed(renderer.render(s.picture(), true, fullSize));
    s.put(1, column, 'o', 0x07);
    vt.feed(renderer.render(s.picture(), true, fullSize));
    EXPECT_SHOWS(vt, s, true, 0, SymbolWidth::two);
  }
}

TEST(ScreenRenderer, AGlyphInTheLastColumnNeverWrapsOrScrollsTheScreen) {
  for (const SymbolWidth symbols : {SymbolWidth::one, SymbolWidth::two}) {
    VirtualTerminal vt(25, 80, symbols);
    ScreenRenderer renderer;
    TextScreen s = mazeScreen();
    vt.feed(renderer.render(s.picture(), true, fullSize));
    // The bottom-right corner and the cells before it, the end of the row above, then the top-left.
    s.put(25, 80, 3, 0x0C);
    s.put(24, 80, 2, 0x0E);
    s.put(25, 78, 'x', 0x07);
    s.put(1, 1, 'A', 0x0F);
    vt.feed(renderer.render(s.picture(), true, fullSize));
    EXPECT_SHOWS(vt, s, true, 0, symbols);
    s.put(25, 79, 'y', 0x07);
    s.put(25, 1, 'z', 0x07);
    vt.feed(renderer.render(s.picture(), true, fullSize));
    EXPECT_SHOWS(vt, s, true, 0, symbols);
    EXPECT_EQ(vt.cell(1, 1).glyph, U'A') << "nothing scrolled";
  }
}

TEST(ScreenRenderer, EachFrameStartsFromAPlaceItSetsItself) {
  VirtualTerminal vt;
  ScreenRenderer renderer;
  TextScreen s = mazeScreen();
  vt.feed(renderer.render(s.picture(), true, fullSize));
  // Something else moves the terminal's cursor between two frames; the next
  // frame's cells still land where they belong.
  vt.feed("\x1b[7;3H");
  s.put(12, 40, ' ', 0x0E);
  s.put(12, 41, 2, 0x0E);
  const std::string step = renderer.render(s.picture(), true, fullSize);
  vt.feed(step);
  EXPECT_SHOWS(vt, s, true);
  EXPECT_EQ(step.find("\x1b[12;40H"), 0u) << "an absolute move first";
}

TEST(ScreenRenderer, LinuxConsoleShapesTheCursorItsOwnWay) {
  ScreenRenderer renderer(RenderStyle{.linuxConsole = true});
  TextScreen s;
  s.cursorVisible = true;
  s.startLine = 0;
  const std::string out = renderer.render(s.picture(), true, fullSize);
  EXPECT_NE(out.find("\x1b[?4c"), std::string::npos);
  EXPECT_EQ(out.find(" q"), std::string::npos) << "the Linux console would print the q";
}

}  // namespace

namespace {

// Every erase in the bytes, and whether the colours were the terminal's own
// (SGR 0, nothing set since) when it came: a terminal without background
// colour erase shows the same only where they were.
std::vector<std::string> coloredErases(const std::string& out) {
  std::vector<std::string> found;
  bool ownColours = true;
  for (std::size_t at = 0; (at = out.find("\x1b[", at)) != std::string::npos; at += 2) {
    std::size_t end = at + 2;
    while (end < out.size() && (std::isdigit(static_cast<unsigned char>(out[end])) || out[end] == ';' ||
                                out[end] == '?' || out[end] == ' '))
      ++end;
    if (end >= out.size()) break;
    const std::string params = out.substr(at + 2, end - at - 2);
    const char final = out[end];
    if (final == 'm') ownColours = params.empty() || params == "0";
    if ((final == 'J' || final == 'K' || final == 'X') && !ownColours) found.push_back(params + final);
  }
  return found;
}

TEST(ScreenRenderer, WithoutBackgroundColourEraseEveryBlankIsWrittenInItsColours) {
  RenderStyle noErase;
  noErase.eraseInColour = false;
  TextScreen s;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) s.put(row, column, ' ', 0x1E);  // yellow on blue
  }
  s.text(3, 5, "HELLO", 0x1E);
  for (int column = 41; column <= 80; ++column) s.put(10, column, ' ', 0x40);
  VirtualTerminal vt;
  ScreenRenderer renderer(noErase);
  const std::string whole = renderer.render(s.picture(), true, fullSize);
  vt.feed(whole);
  EXPECT_SHOWS(vt, s, true);
  EXPECT_EQ(coloredErases(whole), std::vector<std::string>{});
  EXPECT_NE(whole.find(std::string(40, ' ')), std::string::npos) << "the blanks as spaces";

  // Later frames blank cells by writing them too.
  for (int column = 11; column <= 80; ++column) s.put(12, column, ' ', 0x70);
  const std::string blanked = renderer.render(s.picture(), true, fullSize);
  vt.feed(blanked);
  EXPECT_SHOWS(vt, s, true);
  EXPECT_EQ(coloredErases(blanked), std::vector<std::string>{});

  // The margins of a 40-column screen in the border colour.
  TextScreen narrow;
  narrow.width = 40;
  narrow.border = 2;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 40; ++column) narrow.put(row, column, ' ', 0x10);
  }
  const std::string centred = renderer.render(narrow.picture(), true, fullSize);
  vt.feed(centred);
  EXPECT_SHOWS(vt, narrow, true, 20);
  EXPECT_EQ(coloredErases(centred), std::vector<std::string>{});
  for (int row = 1; row <= 25; ++row) {
    for (int column : {1, 20, 61, 80}) EXPECT_EQ(vt.cell(row, column).background, 2) << row << "," << column;
  }

  // Terminals that erase in colour keep the shorter frames.
  ScreenRenderer erasing;
  EXPECT_LT(erasing.render(s.picture(), true, fullSize).size() * 4, whole.size());
}

}  // namespace
