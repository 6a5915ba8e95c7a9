// The picture scaled to the window, against a model that shares out each window
// pixel among the picture pixels under it by the area each covers.
#include "platform/picture_scaler.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace console::platform {
namespace {

// Each step right moves the colour index by 7, or by 8 where x / 5 goes up, and each step down by
// 3, modulo 16. Direct neighbours therefore never share an index, and a sample taken one pixel off
// shows up. At y 0, x 4 gives 28 % 16 = 12 and x 5 gives 36 % 16 = 4.
std::vector<std::uint32_t> testPicture() {
  std::vector<std::uint32_t> picture(pictureWidth * pictureHeight);
  for (int y = 0; y < pictureHeight; ++y) {
    for (int x = 0; x < pictureWidth; ++x) picture[y * pictureWidth + x] = pcColour((x * 7 + y * 3 + x / 5) % 16);
  }
  return picture;
}

// Channel c (0 blue, 1 green, 2 red) of window pixel (wx, wy) inside the area.
double modelChannel(const std::vector<std::uint32_t>& picture, const PixelRect& area, int wx, int wy, int c) {
  const double sx = static_cast<double>(pictureWidth) / area.width;
  const double sy = static_cast<double>(pictureHeight) / area.height;
  // The window pixel's span in picture pixels. At 960 wide sx is 2/3, so window pixel 1 spans
  // 0.667 to 1.333 and takes a third of a pixel from each of columns 0 and 1, which is half and
  // half once divided by sx.
  const double x0 = wx * sx, x1 = (wx + 1) * sx, y0 = wy * sy, y1 = (wy + 1) * sy;
  double sum = 0;
  // The bounds on the picture's size keep rounding in x1 or y1 at the far edge from reading past
  // the last column or row.
  for (int y = static_cast<int>(y0); y < pictureHeight && y < y1; ++y) {
    for (int x = static_cast<int>(x0); x < pictureWidth && x < x1; ++x) {
      const double cover = (std::min<double>(x + 1, x1) - std::max<double>(x, x0)) *
                           (std::min<double>(y + 1, y1) - std::max<double>(y, y0));
      sum += cover * ((picture[y * pictureWidth + x] >> (8 * c)) & 0xFF);
    }
  }
  return sum / (sx * sy);
}

TEST(PictureScaler, EachWindowPixelIsTheAreaItCovers) {
  const auto picture = testPicture();
  // Larger than the picture, and narrower than it (a phone's 390 or 320 pixels wide, down to 3 picture pixels a window
  // pixel).
  const PixelRect areas[] = {{0, 0, 960, 720}, {17, 9, 996, 747}, {0, 0, 1280, 960}, {3, 2, 1440, 1080},
                             {0, 0, 359, 269}, {5, 4, 320, 240},  {1, 1, 213, 160},  {0, 0, 600, 199}};
  for (const PixelRect& area : areas) {
    SCOPED_TRACE(::testing::Message() << area.width << " x " << area.height);
    const int pitch = area.x + area.width + 5;
    // The spare 5 columns and 3 rows hold a marker value, so that a write outside the area can be
    // seen.
    std::vector<std::uint32_t> window(static_cast<std::size_t>(pitch) * (area.y + area.height + 3), 0x12345678);
    PictureScaler scaler;
    scaler.setArea(area);
    EXPECT_EQ(scaler.draw(picture, {0, 0, pictureWidth, pictureHeight}, window.data(), pitch), area);
    int worst = 0;
    // Areas at least as wide as the picture are sampled at every third row and second column;
    // narrower ones are checked at each pixel.
    const int rowStep = area.width < pictureWidth ? 1 : 3;
    const int columnStep = area.width < pictureWidth ? 1 : 2;
    for (int wy = 0; wy < area.height; wy += rowStep) {
      for (int wx = 0; wx < area.width; wx += columnStep) {
        const std::uint32_t got = window[static_cast<std::size_t>((area.y + wy) * pitch + area.x + wx)];
        for (int c = 0; c < 3; ++c) {
          const double want = modelChannel(picture, area, wx, wy, c);
          // Rounded to the nearest whole step, so the limit of 2 below admits a difference just
          // under 2.5 in a channel.
          worst = std::max(worst, static_cast<int>(std::abs(((got >> (8 * c)) & 0xFF) - want) + 0.5));
        }
      }
    }
    EXPECT_LE(worst, 2);
    // Nothing outside the area is touched.
    EXPECT_EQ(window[static_cast<std::size_t>((area.y + area.height) * pitch + area.x)], 0x12345678u);
    EXPECT_EQ(window[static_cast<std::size_t>(area.y * pitch + area.x + area.width)], 0x12345678u);
    EXPECT_EQ(window.back(), 0x12345678u);
  }
}

TEST(PictureScaler, APartDrawsWhatTheWholeDrawsThereAndNothingElse) {
  const auto picture = testPicture();
  const PixelRect areas[] = {{10, 6, 996, 747}, {2, 3, 359, 269}};
  for (const PixelRect& area : areas) {
    SCOPED_TRACE(::testing::Message() << area.width << " x " << area.height);
    const int pitch = 1024;
    std::vector<std::uint32_t> whole(static_cast<std::size_t>(pitch) * 760, 0);
    std::vector<std::uint32_t> part(whole.size(), 0);
    PictureScaler scaler;
    scaler.setArea(area);
    scaler.draw(picture, {0, 0, pictureWidth, pictureHeight}, whole.data(), pitch);
    // The cell's edges fall inside window pixels: an area 996 wide has 1.55625 window pixels to a
    // picture pixel, so 264 to 280 becomes 410.85 to 435.75 and the part spans 410 to 436 before
    // area.x is added.
    const PictureRect cell{8 * 33, 8 * 11, 16, 8};
    const PixelRect drawn = scaler.draw(picture, cell, part.data(), pitch);
    EXPECT_EQ(drawn, scaler.windowPart(cell));
    // It covers every window pixel the cell reaches into, and no more.
    const double sx = area.width / 640.0;
    const double sy = area.height / 200.0;
    EXPECT_EQ(drawn.x, area.x + static_cast<int>(std::floor(cell.x * sx)));
    EXPECT_EQ(drawn.x + drawn.width, area.x + static_cast<int>(std::ceil((cell.x + cell.width) * sx)));
    EXPECT_EQ(drawn.y, area.y + static_cast<int>(std::floor(cell.y * sy)));
    EXPECT_EQ(drawn.y + drawn.height, area.y + static_cast<int>(std::ceil((cell.y + cell.height) * sy)));
    for (int y = 0; y < 760; ++y) {
      for (int x = 0; x < pitch; ++x) {
        const std::size_t i = static_cast<std::size_t>(y * pitch + x);
        const bool inside = x >= drawn.x && x < drawn.x + drawn.width && y >= drawn.y && y < drawn.y + drawn.height;
        // Edge pixels also cover picture pixels outside the cell, so they must carry the same mix
        // as in the whole, not the cell's colours alone.
        ASSERT_EQ(part[i], inside ? whole[i] : 0u) << x << ", " << y;
      }
    }
  }
}

}  // namespace
}  // namespace console::platform
