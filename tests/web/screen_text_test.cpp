// The screen as text: code page 437 as the terminal shows it, 40 columns, and
// the graphics surface's text cells with blanks where nothing was written.
#include "platform/web/screen_text.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace console::platform::web {
namespace {

// Builds raw screen buffers by hand, hands them to screenRows through a DisplayFrame and compares
// the rows it returns with UTF-8 strings. The frame only points at the test's vectors, so these
// must live until screenRows has returned.
TEST(ScreenText, TextCellsShowTheirGlyphs) {
  std::vector<std::uint8_t> cells(2 * 80 * 25, 0);
  for (std::size_t i = 0; i < cells.size(); i += 2) cells[i] = ' ';
  const std::uint8_t codes[] = {'H', 1, 201, 205, 249, 0, 255, 'x'};
  // The even byte of each pair is the character, so code k lands in row 2, column k. Codes 0 and
  // 255 both come out as blanks, and the 8 codes leave 72 spaces.
  for (std::size_t k = 0; k < sizeof codes; ++k) cells[2 * (80 * 2 + k)] = codes[k];
  cells[2 * (80 * 25 - 1)] = 219;
  DisplayFrame frame;
  frame.cells = cells.data();
  const auto rows = screenRows(frame);
  ASSERT_EQ(rows.size(), 25U);
  EXPECT_EQ(rows[0], std::string(80, ' '));
  EXPECT_EQ(rows[2], "H\u263A\u2554\u2550\u2219  x" + std::string(72, ' '));
  EXPECT_EQ(rows[24], std::string(79, ' ') + "\u2588");
}

TEST(ScreenText, FortyColumnsGiveFortyCharacters) {
  std::vector<std::uint8_t> cells(2 * 40 * 25, 'a');
  DisplayFrame frame;
  frame.width = 40;
  frame.cells = cells.data();
  const auto rows = screenRows(frame);
  ASSERT_EQ(rows.size(), 25U);
  EXPECT_EQ(rows[24], std::string(40, 'a'));
}

TEST(ScreenText, GraphicsShowsTheTextWrittenAndBlanksElsewhere) {
  std::vector<std::int16_t> text(80 * 25, -1);
  text[0] = 'R';
  text[1] = 0;
  text[80 * 24 + 79] = 3;
  // Every pixel is lit, yet unwritten cells must read as blanks: the text comes from cellText
  // alone, where both -1 and 0 give a space.
  std::vector<std::uint8_t> pixels(640 * 200, 1);
  DisplayFrame frame;
  frame.mode = ScreenMode::graphics;
  frame.pixels = pixels.data();
  frame.cellText = text.data();
  const auto rows = screenRows(frame);
  EXPECT_EQ(rows[0], "R" + std::string(79, ' '));
  EXPECT_EQ(rows[24], std::string(79, ' ') + "\u2665");
}

}  // namespace
}  // namespace console::platform::web
