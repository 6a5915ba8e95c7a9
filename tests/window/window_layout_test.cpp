// The window's geometry: the first window on displays of several sizes, and
// the picture's place at 4:3 in any window.
#include "platform/window/window_layout.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace console::platform::window {
namespace {

TEST(WindowLayout, FirstWindowIsTheLargestFourThirdsWhoseFrameFits) {
  struct Case {
    PixelRect usable;
    WindowFrame frame;
    int width, height;
  };
  const Case cases[] = {
      {{0, 0, 1280, 800}, {}, 1064, 798},  // wide: as high as fits
      {{0, 0, 1024, 768}, {}, 1024, 768},  // itself 4:3: all of it
      {{0, 0, 800, 600}, {}, 800, 600},
      {{0, 0, 1280, 800}, {20, 1, 5, 1}, 1032, 774},  // a title bar and a thin frame (openbox's)
      {{0, 0, 1024, 768}, {20, 1, 5, 1}, 988, 741},
      {{0, 0, 800, 600}, {20, 1, 5, 1}, 764, 573},
      {{0, 0, 1280, 800}, {30, 1, 1, 1}, 1024, 768},
      {{0, 0, 1920, 1040}, {}, 1384, 1038},              // a panel along the bottom of 1920 x 1080
      {{0, 32, 1920, 1048}, {37, 0, 0, 0}, 1348, 1011},  // a panel along the top, a thick title bar
      {{1280, 0, 1024, 768}, {}, 1024, 768},             // the second of two displays side by side
      {{0, 0, 600, 1000}, {}, 600, 450},                 // standing: as wide as fits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.usable.width << " x " << c.usable.height << " framed " << c.frame.top << ","
                                      << c.frame.left << "," << c.frame.bottom << "," << c.frame.right);
    const PixelRect area = firstWindow(c.usable, c.frame);
    EXPECT_EQ(area.width, c.width);
    EXPECT_EQ(area.height, c.height);
    EXPECT_EQ(area.width * 3, area.height * 4);
    // The frame round it, inside the usable area, centred within a pixel.
    const int left = area.x - c.frame.left;
    const int top = area.y - c.frame.top;
    const int right = area.x + area.width + c.frame.right;
    const int bottom = area.y + area.height + c.frame.bottom;
    EXPECT_GE(left, c.usable.x);
    EXPECT_GE(top, c.usable.y);
    EXPECT_LE(right, c.usable.x + c.usable.width);
    EXPECT_LE(bottom, c.usable.y + c.usable.height);
    EXPECT_LE(std::abs((left - c.usable.x) - (c.usable.x + c.usable.width - right)), 1);
    EXPECT_LE(std::abs((top - c.usable.y) - (c.usable.y + c.usable.height - bottom)), 1);
    // One step larger at 4:3 would not fit.
    EXPECT_TRUE(right - left + 4 > c.usable.width || bottom - top + 3 > c.usable.height);
  }
}

TEST(WindowLayout, PictureIsFourThirdsCentredInsideABorder) {
  const std::pair<int, int> windows[] = {{1064, 798}, {1024, 768}, {800, 600}, {1920, 1080}, {700, 900}, {320, 240}};
  for (const auto& [w, h] : windows) {
    SCOPED_TRACE(::testing::Message() << w << " x " << h);
    const PixelRect area = pictureArea(w, h);
    EXPECT_EQ(area.width * 3, area.height * 4);
    EXPECT_EQ(area.x, (w - area.width) / 2);
    EXPECT_EQ(area.y, (h - area.height) / 2);
    EXPECT_GE(area.x, w / 32);
    EXPECT_GE(area.y, h / 32);
    // As large as that margin allows.
    EXPECT_TRUE(area.width + 4 > w * 15 / 16 || area.height + 3 > h * 15 / 16);
  }
  EXPECT_EQ(pictureArea(1024, 768), (PixelRect{32, 24, 960, 720}));
}

}  // namespace
}  // namespace console::platform::window
