// A game's emblem as an icon: a few parts of its own picture (or of its
// glyphs) set on a rounded tile of its screen colour, with the corners
// outside the tile see-through, drawn anew at each size so that it reads
// at 32 px too.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "icon_picture.hpp"

namespace game_icon {

// 0xAARRGGBB pixels, width across.
struct Image {
  int width = 0;
  std::vector<std::uint32_t> pixels;
};

// Where a part goes, in fractions of the icon's side.
struct Box {
  double left = 0;
  double top = 0;
  double width = 1;
  double height = 1;
};

struct Part {
  const Image* source = nullptr;
  Crop crop;
  Box box;
  std::vector<std::uint32_t> keep;  // the colours kept (0xRRGGBB); the rest shows the tile
  double lineWidth = 0;             // kept lines drawn at least this wide, in icon pixels
};

struct Emblem {
  std::uint32_t tile = 0xFF000000u;  // the tile's colour, 0xAARRGGBB
  double cornerRadius = 0.2;         // of the tile, in fractions of the icon's side (0.5: a disc)
  std::vector<Part> parts;
};

// Only the crop sub of whole's crop, drawn where it falls in whole's box.
Part partOf(const Part& whole, const Crop& sub);

// The emblem as size x size pixels, 0xAARRGGBB, straight alpha.
std::vector<std::uint32_t> drawEmblem(const Emblem& emblem, int size);

// glyph rows (8 bytes, top bit leftmost) as an 8 x 8 image in colour on see-through.
Image glyphImage(const std::array<std::uint8_t, 8>& rows, std::uint32_t colour);

}  // namespace game_icon
