// The window's geometry: the first window on displays of several sizes, and
// the picture's place at 4:3 in any window.
#include "platform/window/window_layout.hpp"

#include <gtest/gtest.h>

namespace console::platform::window {
namespace {

TEST(WindowLayout, FirstWindowIsTheLargestFourThirdsThatFits) {
  struct Case {
    int usableWidth, usableHeight, decorationWidth, decorationHeight;
    int width, height;
  };
  const Case cases[] = {
      {1280, 800, 0, 0, 1064, 798},   // wide: as high as fits
      {1024, 768, 0, 0, 1024, 768},   // itself 4:3: all of it
      {800, 600, 0, 0, 800, 600},
      {1280, 800, 2, 30, 1024, 768},  // with a title bar and frame round the window
      {1920, 1040, 0, 0, 1384, 1038},  // a panel along the bottom of 1920 x 1080
      {600, 1000, 0, 0, 600, 450},    // standing: as wide as fits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.usableWidth << " x " << c.usableHeight);
    const WindowRect size = firstWindowSize(c.usableWidth, c.usableHeight, c.decorationWidth, c.decorationHeight);
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.height);
    EXPECT_EQ(size.width * 3, size.height * 4);
    EXPECT_LE(size.width + c.decorationWidth, c.usableWidth);
    EXPECT_LE(size.height + c.decorationHeight, c.usableHeight);
    // One step larger at 4:3 would not fit.
    EXPECT_TRUE(size.width + 4 + c.decorationWidth > c.usableWidth ||
                size.height + 3 + c.decorationHeight > c.usableHeight);
  }
}

TEST(WindowLayout, PictureIsFourThirdsCentredInsideABorder) {
  const std::pair<int, int> windows[] = {{1064, 798}, {1024, 768}, {800, 600}, {1920, 1080}, {700, 900}, {320, 240}};
  for (const auto& [w, h] : windows) {
    SCOPED_TRACE(::testing::Message() << w << " x " << h);
    const WindowRect area = pictureArea(w, h);
    EXPECT_EQ(area.width * 3, area.height * 4);
    EXPECT_EQ(area.x, (w - area.width) / 2);
    EXPECT_EQ(area.y, (h - area.height) / 2);
    EXPECT_GE(area.x, w / 32);
    EXPECT_GE(area.y, h / 32);
    // As large as that margin allows.
    EXPECT_TRUE(area.width + 4 > w * 15 / 16 || area.height + 3 > h * 15 / 16);
  }
  EXPECT_EQ(pictureArea(1024, 768), (WindowRect{32, 24, 960, 720}));
}

}  // namespace
}  // namespace console::platform::window
