// Which glyphs every terminal draws one column wide. The symbols among the PC's
// glyphs (faces, card suits, notes, arrows, geometric shapes, the double
// exclamation mark) have emoji forms or come from fallback fonts, and some
// terminals draw them two columns wide; after one of them the column the
// terminal's cursor is in is not known. Letters, digits, punctuation, box
// drawing, blocks and braille take one column wherever box drawing does.
#pragma once

namespace console::platform::ansi {

inline bool widthIsCertain(char32_t glyph) {
  if (glyph < 0x1100) return true;
  if (glyph == U'\u203C') return false;                        // double exclamation mark
  if (glyph >= U'\u2190' && glyph <= U'\u21FF') return false;  // arrows
  if (glyph >= U'\u25A0' && glyph <= U'\u25FF') return false;  // geometric shapes
  if (glyph >= U'\u2600' && glyph <= U'\u27BF') return false;  // symbols and dingbats
  return true;
}

}  // namespace console::platform::ansi
