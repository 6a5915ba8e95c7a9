/*
 * Scales a crop of the picture to a given size by averaging a grid of samples in each output
 * pixel. Width and height are scaled separately, which is how the tall screen pixels are evened
 * out: squareAround picks a crop with more columns than rows, and shrinking it to a square
 * restores the shape.
 */
#include "icon_picture.hpp"

#include <cmath>

namespace game_icon {

namespace {

constexpr int samples = 8;  // per output pixel, across and down

}  // namespace

Crop squareAround(int centreX, int centreY, int height) {
  // A height of 98 gives 235.2, rounded to 235 columns; centred on 150 the crop starts at column
  // 33. It may start below 0 near an edge.
  const int width = static_cast<int>(std::lround(height * pixelAspect));
  return Crop{centreX - width / 2, centreY - height / 2, width, height};
}

std::vector<std::uint32_t> iconFromPicture(const std::vector<std::uint32_t>& picture, int pictureWidth,
                                           const Crop& crop, int size) {
  return shrinkPicture(picture, pictureWidth, crop, size, size);
}

std::vector<std::uint32_t> shrinkPicture(const std::vector<std::uint32_t>& picture, int pictureWidth, const Crop& crop,
                                         int width, int height) {
  const int pictureHeight = static_cast<int>(picture.size()) / pictureWidth;
  std::vector<std::uint32_t> icon(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      long sum[3] = {0, 0, 0};
      for (int sy = 0; sy < samples; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
          const double fx = (x + (sx + 0.5) / samples) * crop.width / width;
          // The crop may be stretched as well as shrunk. From 200 rows to 480, output row 2 takes
          // 3 of its 8 sample rows from picture row 0 and 5 from row 1.
          const double fy = (y + (sy + 0.5) / samples) * crop.height / height;
          const int px = crop.left + static_cast<int>(std::floor(fx));
          const int py = crop.top + static_cast<int>(std::floor(fy));
          // Skipped samples still count in the divisor below, which makes them black: a white
          // pixel half outside comes out as 128.
          if (px < 0 || py < 0 || px >= pictureWidth || py >= pictureHeight) continue;
          const std::uint32_t p = picture[static_cast<std::size_t>(py) * pictureWidth + px];
          sum[0] += (p >> 16) & 0xFF;
          sum[1] += (p >> 8) & 0xFF;
          sum[2] += p & 0xFF;
        }
      }
      std::uint32_t out = 0xFF000000u;
      for (int c = 0; c < 3; ++c) {
        const auto mean = static_cast<std::uint32_t>((sum[c] + samples * samples / 2) / (samples * samples));
        out |= mean << (16 - 8 * c);
      }
      icon[static_cast<std::size_t>(y) * width + x] = out;
    }
  }
  return icon;
}

}  // namespace game_icon
