// The glyph table: the console font read at build time, with the three
// characters where that font's code page differs from 437 drawn here.
#include "platform/glyphs.hpp"

namespace console {

extern const std::uint8_t fontGlyphs[256][8];  // generated from console-data's cp865-8x8 font

namespace {

struct OwnGlyph {
  std::uint8_t code;
  GlyphRows rows;
};

// The font holds ø, Ø and ¤ in these places; code page 437 has ¢, ¥ and ».
constexpr OwnGlyph ownGlyphs[] = {
    {155, {0x18, 0x18, 0x7E, 0xC0, 0xC0, 0x7E, 0x18, 0x18}},  // cent sign
    {157, {0xC6, 0x6C, 0xFE, 0x38, 0xFE, 0x38, 0x38, 0x00}},  // yen sign
    {175, {0x00, 0xCC, 0x66, 0x33, 0x66, 0xCC, 0x00, 0x00}},  // right guillemet
};

std::array<GlyphRows, 256> buildTable() {
  std::array<GlyphRows, 256> table{};
  for (int code = 0; code < 256; ++code) {
    for (int row = 0; row < 8; ++row) table[code][row] = fontGlyphs[code][row];
  }
  for (const OwnGlyph& own : ownGlyphs) table[own.code] = own.rows;
  return table;
}

}  // namespace

const GlyphRows& glyphRows(std::uint8_t code) {
  static const std::array<GlyphRows, 256> table = buildTable();
  return table[code];
}

}  // namespace console
