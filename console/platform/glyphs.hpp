// The PC's 8 x 8 character glyphs in code page 437, as the graphics surface draws them.
#pragma once

#include <array>
#include <cstdint>

namespace console {

// One byte per pixel row from the top; the leftmost pixel is the top bit.
using GlyphRows = std::array<std::uint8_t, 8>;

const GlyphRows& glyphRows(std::uint8_t code);

}  // namespace console
