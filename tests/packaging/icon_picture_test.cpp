// Icons shrunk from the window's picture: the crop that is square on a 4:3
// screen, each icon pixel the mean of the area it covers, black outside.
#include "icon_picture.hpp"

#include <gtest/gtest.h>

namespace {

using game_icon::Crop;
using game_icon::iconFromPicture;

constexpr std::uint32_t red = 0xFFFF0000u, blue = 0xFF0000FFu, black = 0xFF000000u;

// 640 x 200, red on the left half and blue on the right.
std::vector<std::uint32_t> halves() {
  std::vector<std::uint32_t> p(640 * 200);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 640; ++x) p[y * 640 + x] = x < 320 ? red : blue;
  }
  return p;
}

TEST(IconPicture, ASquareOnTheScreenIsTwoPointFourPixelsWideForEachRow) {
  const Crop c = game_icon::squareAround(324, 100, 200);
  EXPECT_EQ(c.width, 480);
  EXPECT_EQ(c.height, 200);
  EXPECT_EQ(c.left, 84);
  EXPECT_EQ(c.top, 0);
}

TEST(IconPicture, EachIconPixelTakesTheColourOfItsArea) {
  const auto icon = iconFromPicture(halves(), 640, Crop{0, 0, 640, 200}, 4);
  ASSERT_EQ(icon.size(), 16u);
  for (int y = 0; y < 4; ++y) {
    EXPECT_EQ(icon[y * 4 + 0], red);
    EXPECT_EQ(icon[y * 4 + 1], red);
    EXPECT_EQ(icon[y * 4 + 2], blue);
    EXPECT_EQ(icon[y * 4 + 3], blue);
  }
}

TEST(IconPicture, APixelAcrossTheBorderIsTheMeanOfBoth) {
  const auto icon = iconFromPicture(halves(), 640, Crop{300, 50, 40, 100}, 1);
  ASSERT_EQ(icon.size(), 1u);
  EXPECT_EQ(icon[0], 0xFF800080u);  // half of 255 each, rounded
}

TEST(IconPicture, WhatLiesOutsideThePictureIsBlack) {
  const auto icon = iconFromPicture(halves(), 640, Crop{-640, 0, 1280, 200}, 2);
  ASSERT_EQ(icon.size(), 4u);
  EXPECT_EQ(icon[0], black);
  EXPECT_EQ(icon[1], 0xFF800080u);
  EXPECT_EQ(icon[2], black);
  EXPECT_EQ(icon[3], 0xFF800080u);
}

}  // namespace
