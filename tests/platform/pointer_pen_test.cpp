// The pointer on the canvas as the light pen: cells and their centre pixels.
#include "platform/pen_reading.hpp"

#include <gtest/gtest.h>

namespace console::platform::web {
namespace {

TEST(PointerPen, GivesTheCellAndItsCentre) {
  // A canvas shown 1280 x 960: cells of 16 x 38.4 in 80 columns.
  const auto corner = penReadingAt(0, 0, 1280, 960, 80);
  ASSERT_TRUE(corner);
  EXPECT_EQ(*corner, (PenReading{true, 4, 4, 0, 0}));
  const auto last = penReadingAt(1279.9, 959.9, 1280, 960, 80);
  ASSERT_TRUE(last);
  EXPECT_EQ(*last, (PenReading{true, 636, 196, 24, 79}));
  // Row 24, column 40 of 80: x from 624 to 640, y from 883.2 to 921.6.
  const auto middle = penReadingAt(630, 900, 1280, 960, 80);
  ASSERT_TRUE(middle);
  EXPECT_EQ(*middle, (PenReading{true, 39 * 8 + 4, 23 * 8 + 4, 23, 39}));
}

TEST(PointerPen, FortyColumnCellsAreTwiceAsWide) {
  // x 639 of 640 is in the last of 40 cells, each 16 pixels wide.
  const auto at = penReadingAt(639, 10, 640, 480, 40);
  ASSERT_TRUE(at);
  EXPECT_EQ(*at, (PenReading{true, 39 * 16 + 8, 4, 0, 39}));
}

TEST(PointerPen, OutsideThePictureIsNoReading) {
  EXPECT_FALSE(penReadingAt(-1, 10, 640, 480, 80));
  EXPECT_FALSE(penReadingAt(10, 480, 640, 480, 80));
  EXPECT_FALSE(penReadingAt(640, 10, 640, 480, 80));
  EXPECT_FALSE(penReadingAt(0, 0, 0, 0, 80));
}

}  // namespace
}  // namespace console::platform::web
