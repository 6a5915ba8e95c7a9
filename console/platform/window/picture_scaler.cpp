/*
 * Scales the picture to its area of the window by blending neighbouring pixels where a window
 * pixel straddles two of them. setArea must come first: it works out, for each window column and
 * row, which two picture pixels to mix and in what share. draw then repaints just the window
 * pixels a changed part touches and returns that rectangle.
 */
#include "platform/window/picture_scaler.hpp"

#include <algorithm>

namespace console::platform::window {

namespace {

// weight/256 of a and the rest of b, channel by channel.
inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, unsigned weight) {
  if (weight >= 256) return a;
  const unsigned rest = 256 - weight;
  // Red and blue share one multiplication. The weights add up to 256, so blue's sum is at most 255
  // * 256 and cannot reach red at bit 16.
  const std::uint32_t redBlue = ((a & 0xFF00FF) * weight + (b & 0xFF00FF) * rest) >> 8;
  const std::uint32_t green = ((a & 0x00FF00) * weight + (b & 0x00FF00) * rest) >> 8;
  return 0xFF000000 | (redBlue & 0xFF00FF) | (green & 0x00FF00);
}

}  // namespace

std::vector<PictureScaler::Tap> PictureScaler::taps(int pictureSize, int windowSize) {
  std::vector<Tap> out(static_cast<std::size_t>(windowSize));
  const long long n = pictureSize;
  const long long w = windowSize;
  for (long long o = 0; o < w; ++o) {
    // Window pixel o covers picture pixels from o * n / w to (o + 1) * n / w.
    const long long first = o * n / w;
    Tap& tap = out[static_cast<std::size_t>(o)];
    tap.first = static_cast<int>(first);
    // The last picture pixel has no neighbour and is paired with itself, which keeps the index in
    // range.
    tap.second = static_cast<int>(std::min(first + 1, n - 1));
    if ((o + 1) * n > (first + 1) * w) {
      // The first pixel's share in 256ths, rounded. With 640 pixels on 960, window pixel 1 gets
      // ((960 - 640) * 256 + 320) / 640 = 128, an even mix of picture pixels 0 and 1.
      tap.weight = static_cast<unsigned>((((first + 1) * w - o * n) * 256 + n / 2) / n);
    }
  }
  return out;
}

void PictureScaler::setArea(const WindowRect& area) {
  if (area == area_ && !columns_.empty()) return;
  area_ = area;
  columns_ = taps(pictureWidth, area.width);
  rows_ = taps(pictureHeight, area.height);
}

WindowRect PictureScaler::windowPart(const PictureRect& part) const {
  const long long w = area_.width;
  const long long h = area_.height;
  const int left = static_cast<int>(part.x * w / pictureWidth);
  // Left and top round down, right and bottom up, so window pixels only partly covered are
  // repainted too. At 640 on 960, picture pixel 1 gives columns 1 to 3, the end excluded.
  const int right = static_cast<int>(((part.x + part.width) * w + pictureWidth - 1) / pictureWidth);
  const int top = static_cast<int>(part.y * h / pictureHeight);
  const int bottom = static_cast<int>(((part.y + part.height) * h + pictureHeight - 1) / pictureHeight);
  return WindowRect{area_.x + left, area_.y + top, right - left, bottom - top};
}

WindowRect PictureScaler::draw(const std::vector<std::uint32_t>& picture, const PictureRect& part,
                               std::uint32_t* window, int pitch) const {
  const WindowRect out = windowPart(part);
  const int left = out.x - area_.x;
  for (int y = out.y - area_.y; y < out.y - area_.y + out.height; ++y) {
    const Tap& row = rows_[static_cast<std::size_t>(y)];
    const std::uint32_t* upper = &picture[static_cast<std::size_t>(row.first * pictureWidth)];
    const std::uint32_t* lower = &picture[static_cast<std::size_t>(row.second * pictureWidth)];
    // The pitch counts pixels, not bytes, since it steps a 32-bit pointer.
    std::uint32_t* target = window + static_cast<std::ptrdiff_t>(area_.y + y) * pitch + area_.x + left;
    for (int x = left; x < left + out.width; ++x) {
      const Tap& column = columns_[static_cast<std::size_t>(x)];
      std::uint32_t colour = mix(upper[column.first], upper[column.second], column.weight);
      // At 256 the window row lies within one picture row and needs no second blend.
      if (row.weight < 256) {
        colour = mix(colour, mix(lower[column.first], lower[column.second], column.weight), row.weight);
      }
      *target++ = colour;
    }
  }
  return out;
}

}  // namespace console::platform::window
