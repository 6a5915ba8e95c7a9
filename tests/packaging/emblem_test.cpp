// Emblems: parts of a picture set on a rounded tile, see-through outside it,
// only the kept colours drawn, thin lines widened to stay seen when small.
#include "emblem.hpp"

#include <gtest/gtest.h>

namespace {

using game_icon::Box;
using game_icon::Crop;
using game_icon::drawEmblem;
using game_icon::Emblem;
using game_icon::Image;
using game_icon::Part;

// Pixels carry alpha in the top byte, FF being opaque; the kept colours of a part are given
// without it, as 0xFFFFFF for white.
constexpr std::uint32_t black = 0xFF000000u, white = 0xFFFFFFFFu, red = 0xFFFF0000u, blue = 0xFF0000AAu;

std::uint32_t alphaOf(std::uint32_t p) { return p >> 24; }

// 100 x 100: black, with a white one-pixel cross through the middle and a red square at the top left.
Image crossPicture() {
  Image image{100, std::vector<std::uint32_t>(100 * 100, black)};
  for (int i = 0; i < 100; ++i) {
    image.pixels[50 * 100 + i] = white;
    image.pixels[i * 100 + 50] = white;
  }
  // Covers columns and rows 5 to 24, clear of the cross at 50.
  for (int y = 5; y < 25; ++y) {
    for (int x = 5; x < 25; ++x) image.pixels[y * 100 + x] = red;
  }
  return image;
}

TEST(Emblem, TheCornersOutsideTheRoundedTileAreSeeThroughAndItsMiddleIsOpaque) {
  const Emblem e{blue, 0.25, {}};
  const auto icon = drawEmblem(e, 32);
  ASSERT_EQ(icon.size(), 32u * 32u);
  for (const int at : {0, 31, 31 * 32, 32 * 32 - 1}) EXPECT_EQ(alphaOf(icon[at]), 0u) << "corner " << at;
  EXPECT_EQ(icon[16 * 32 + 16], blue);
  // Column 0 of row 16 lies between the two rounded corners of the left edge, where the tile
  // reaches the border.
  EXPECT_EQ(icon[16 * 32 + 0], blue) << "the middle of an edge is on the tile";
}

TEST(Emblem, ADiscIsSeeThroughBetweenItsRimAndTheSquaresCorners) {
  const auto icon = drawEmblem(Emblem{black, 0.5, {}}, 64);
  // With a radius of 32 around (32, 32), the centre of pixel (5, 5) is about 37.5 away and so
  // outside. Pixel (1, 32) lies wholly inside, which is why its alpha is the full 255; column 0
  // would touch the rim.
  EXPECT_EQ(alphaOf(icon[5 * 64 + 5]), 0u);
  EXPECT_EQ(alphaOf(icon[32 * 64 + 1]), 255u);
}

TEST(Emblem, OnlyTheKeptColoursAreDrawnTheRestShowsTheTile) {
  const Image picture = crossPicture();
  const Emblem e{blue, 0, {{&picture, Crop{0, 0, 100, 100}, {0, 0, 1, 1}, {0xFFFFFF}, 0}}};
  // The whole picture fills an icon of its own size, so each icon pixel shows the picture pixel at
  // the same place.
  const auto icon = drawEmblem(e, 100);
  EXPECT_EQ(icon[50 * 100 + 10], white) << "the cross is kept";
  EXPECT_EQ(icon[10 * 100 + 10], blue) << "the red square is not";
  EXPECT_EQ(icon[80 * 100 + 80], blue) << "nor the black";
}

TEST(Emblem, WithNoColourNamedEveryColourIsKept) {
  const Image picture = crossPicture();
  // An empty colour list means no filter, so even the picture's black covers the blue tile.
  const auto icon = drawEmblem(Emblem{blue, 0, {{&picture, Crop{0, 0, 100, 100}, {0, 0, 1, 1}, {}, 0}}}, 100);
  EXPECT_EQ(icon[10 * 100 + 10], red);
  EXPECT_EQ(icon[80 * 100 + 80], black);
}

TEST(Emblem, AThinLineIsWidenedToStaySeenInASmallIcon) {
  const Image picture = crossPicture();
  // The last value, the line width, is 0 here and leaves the lines as thin as the picture has
  // them.
  Part part{&picture, Crop{0, 0, 100, 100}, {0, 0, 1, 1}, {0xFFFFFF}, 0};
  // Shrunk 10 times, a one-pixel line covers a tenth of its icon pixels.
  const auto thin = drawEmblem(Emblem{black, 0, {part}}, 10);
  part.lineWidth = 2;
  const auto wide = drawEmblem(Emblem{black, 0, {part}}, 10);
  // On a black tile the red channel tells how much white was mixed in: 0 for none, 255 for a full
  // pixel, about 25 for a tenth.
  const auto red_of = [](std::uint32_t p) { return (p >> 16) & 0xFF; };
  EXPECT_LT(red_of(thin[2 * 10 + 5]), 128u);
  EXPECT_EQ(wide[2 * 10 + 5], white) << "the vertical line fills its icon pixel";
  EXPECT_EQ(wide[5 * 10 + 2], white) << "and the horizontal one";
  // This pixel stands for picture columns and rows 20 to 29, which hold a piece of the red square;
  // that colour is not kept, so it must not show either.
  EXPECT_EQ(wide[2 * 10 + 2], black) << "away from the lines the tile stays";
}

TEST(Emblem, APartOfAPartFallsWhereItLayInTheWhole) {
  const Part whole{nullptr, Crop{100, 50, 200, 100}, {0.1, 0.2, 0.8, 0.4}, {}, 0};
  // The new crop starts 100 of 200 columns into the old one, so its box starts at 0.1 + 0.5 x 0.8
  // = 0.5 and is 0.5 x 0.8 = 0.4 wide. Half of the rows gives the height 0.2, and the top stays.
  // Only numbers matter here, so the picture can be null.
  const Part half = game_icon::partOf(whole, Crop{200, 50, 100, 50});
  EXPECT_DOUBLE_EQ(half.box.left, 0.5);
  EXPECT_DOUBLE_EQ(half.box.top, 0.2);
  EXPECT_DOUBLE_EQ(half.box.width, 0.4);
  EXPECT_DOUBLE_EQ(half.box.height, 0.2);
  EXPECT_EQ(half.crop.left, 200);
}

TEST(Emblem, AGlyphIsItsRowsInTheColourOnSeeThrough) {
  // Each byte is one row from the top, its highest bit the leftmost pixel: 0x80 sets column 0 of
  // row 0, 0x01 column 7 of row 1. Clear bits become 0, which has no alpha.
  const Image g = game_icon::glyphImage({0x80, 0x01, 0, 0, 0, 0, 0, 0xFF}, white);
  ASSERT_EQ(g.width, 8);
  EXPECT_EQ(g.pixels[0], white);
  EXPECT_EQ(g.pixels[1], 0u);
  EXPECT_EQ(g.pixels[8 + 7], white);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(g.pixels[7 * 8 + x], white);
  EXPECT_EQ(g.pixels[3 * 8 + 3], 0u);
}

}  // namespace
