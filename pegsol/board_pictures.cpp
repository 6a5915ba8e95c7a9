#include "board_pictures.hpp"

#include <initializer_list>

namespace pegsol {

namespace {

constexpr char cursorLeft = 29;
constexpr char cursorUp = 30;
constexpr char cursorDown = 31;

// Top row of four cells, back to the block's left edge, down, bottom row, up again, two blanks.
std::string blockPicture(const std::string& top, const std::string& bottom) {
  return top + std::string(4, cursorLeft) + cursorDown + bottom + cursorUp + "  ";
}

std::string codes(std::initializer_list<unsigned char> list) {
  std::string text;
  for (unsigned char c : list) text += static_cast<char>(c);
  return text;
}

}  // namespace

std::string makePegGlyph() {
  const std::string solid = codes({219, 219, 219, 219});
  return blockPicture(solid, solid);
}

std::string makeHoleGlyph() { return blockPicture(codes({218, 196, 196, 191}), codes({192, 196, 196, 217})); }

NumberingChart makeNumberingChart() {
  return {
      "       1  2  3",       "       4  5  6", " 7  8  9 10 11 12 13", "14 15 16 17 18 19 20",
      "21 22 23 24 25 26 27", "      28 29 30", "      31 32 33",       "  Board Numbering",
  };
}

}  // namespace pegsol
