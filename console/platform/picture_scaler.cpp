/*
 * Scales the picture by tables worked out once for each area and then used for every draw. setArea
 * chooses between two-pixel taps, for an area at least as large as the picture, and lists of
 * shares when either axis is smaller. draw turns a changed part into window pixels and blends each
 * from the table entries for its row and column. Until setArea is called the area is empty and
 * draw writes nothing.
 */
#include "platform/picture_scaler.hpp"

#include <algorithm>

namespace console::platform {

namespace {

// weight/256 of a and the rest of b, channel by channel.
inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, unsigned weight) {
  if (weight >= 256) return a;
  const unsigned rest = 256 - weight;
  // Red and blue are worked together: they lie 16 bits apart and each product needs at most 16
  // bits, so neither spills into the other.
  const std::uint32_t redBlue = ((a & 0xFF00FF) * weight + (b & 0xFF00FF) * rest) >> 8;
  const std::uint32_t green = ((a & 0x00FF00) * weight + (b & 0x00FF00) * rest) >> 8;
  return 0xFF000000 | (redBlue & 0xFF00FF) | (green & 0x00FF00);
}

}  // namespace

// Needs windowSize to be at least pictureSize, so that a window pixel touches two picture pixels
// at most. For 640 to 960, pixel 0 lies wholly in picture pixel 0, pixel 1 is split with weight
// 128 between 0 and 1, and pixel 2 lies wholly in 1.
std::vector<PictureScaler::Tap> PictureScaler::taps(int pictureSize, int windowSize) {
  std::vector<Tap> out(static_cast<std::size_t>(windowSize));
  const long long n = pictureSize;
  const long long w = windowSize;
  for (long long o = 0; o < w; ++o) {
    // Window pixel o covers picture pixels from o * n / w to (o + 1) * n / w.
    const long long first = o * n / w;
    Tap& tap = out[static_cast<std::size_t>(o)];
    tap.first = static_cast<int>(first);
    // At the last picture pixel there is no next one, so second stays within the picture.
    tap.second = static_cast<int>(std::min(first + 1, n - 1));
    if ((o + 1) * n > (first + 1) * w) {
      tap.weight = static_cast<unsigned>((((first + 1) * w - o * n) * 256 + n / 2) / n);
    }
  }
  return out;
}

// For 200 to 150, window pixel 0 covers all of picture pixel 0 and a third of that amount of pixel
// 1, giving weights 768 and 256.
std::vector<PictureScaler::Share> PictureScaler::shares(int pictureSize, int windowSize) {
  std::vector<Share> out(static_cast<std::size_t>(windowSize));
  const long long n = pictureSize;
  const long long w = windowSize;
  for (long long o = 0; o < w; ++o) {
    // In units of 1/(n w): window pixel o spans o n to (o + 1) n, picture pixel p spans p w to (p + 1) w.
    const long long from = o * n;
    const long long to = (o + 1) * n;
    Share& share = out[static_cast<std::size_t>(o)];
    share.first = static_cast<int>(from / w);
    unsigned given = 0;
    for (long long p = from / w; p * w < to && p < n; ++p) {
      const long long covered = std::min(to, (p + 1) * w) - std::max(from, p * w);
      const bool last = (p + 1) * w >= to || p + 1 == n;
      // The last share takes what rounding left, so that the weights make a whole.
      const unsigned weight = last ? shareUnit - given : static_cast<unsigned>((covered * shareUnit + n / 2) / n);
      share.weights.push_back(static_cast<std::uint16_t>(weight));
      given += weight;
    }
  }
  return out;
}

void PictureScaler::setArea(const PixelRect& area) {
  // The tables are kept while the area stays the same; asking for a filled one makes sure they are
  // built the first time.
  if (area == area_ && (!columns_.empty() || !columnShares_.empty())) return;
  area_ = area;
  // One short axis is enough to put both on shares, so drawing never mixes the two kinds of table.
  shrunk_ = area.width < pictureWidth || area.height < pictureHeight;
  if (shrunk_) {
    columnShares_ = shares(pictureWidth, area.width);
    rowShares_ = shares(pictureHeight, area.height);
    columns_.clear();
    rows_.clear();
  } else {
    columns_ = taps(pictureWidth, area.width);
    rows_ = taps(pictureHeight, area.height);
    columnShares_.clear();
    rowShares_.clear();
  }
}

void PictureScaler::drawShrunk(const std::vector<std::uint32_t>& picture, const PixelRect& out, std::uint32_t* window,
                               int pitch) const {
  // The tables count from the area's corner, not the window's, so the offset is taken off here and
  // added back for the target.
  const int left = out.x - area_.x;
  for (int y = out.y - area_.y; y < out.y - area_.y + out.height; ++y) {
    const Share& row = rowShares_[static_cast<std::size_t>(y)];
    std::uint32_t* target = window + static_cast<std::ptrdiff_t>(area_.y + y) * pitch + area_.x + left;
    for (int x = left; x < left + out.width; ++x) {
      const Share& column = columnShares_[static_cast<std::size_t>(x)];
      // Weights of 1/1024 on each axis: 1024 x 1024 x 255 fits 32 bits.
      std::uint32_t red = 0, green = 0, blue = 0;
      for (std::size_t r = 0; r < row.weights.size(); ++r) {
        const std::uint32_t* line =
            &picture[static_cast<std::size_t>((row.first + static_cast<int>(r)) * pictureWidth)];
        for (std::size_t c = 0; c < column.weights.size(); ++c) {
          const std::uint32_t weight = std::uint32_t{row.weights[r]} * column.weights[c];
          const std::uint32_t colour = line[column.first + static_cast<int>(c)];
          red += ((colour >> 16) & 0xFF) * weight;
          green += ((colour >> 8) & 0xFF) * weight;
          blue += (colour & 0xFF) * weight;
        }
      }
      constexpr std::uint32_t whole = shareUnit * shareUnit;
      // Adding half rounds to nearest: white and black in equal parts give 128.
      const auto channel = [](std::uint32_t sum) { return (sum + whole / 2) / whole; };
      *target++ = 0xFF000000 | (channel(red) << 16) | (channel(green) << 8) | channel(blue);
    }
  }
}

// Rounds outwards so that blended edge pixels are included. In an area 1000 wide, picture pixels
// 0-7 reach window pixels 0-12 and pixels 8-15 start at 12, so both parts redraw pixel 12.
PixelRect PictureScaler::windowPart(const PictureRect& part) const {
  const long long w = area_.width;
  const long long h = area_.height;
  const int left = static_cast<int>(part.x * w / pictureWidth);
  const int right = static_cast<int>(((part.x + part.width) * w + pictureWidth - 1) / pictureWidth);
  const int top = static_cast<int>(part.y * h / pictureHeight);
  const int bottom = static_cast<int>(((part.y + part.height) * h + pictureHeight - 1) / pictureHeight);
  return PixelRect{area_.x + left, area_.y + top, right - left, bottom - top};
}

// Takes the whole picture, not just the part, because pixels on the part's edge also blend in
// neighbours outside it. The window buffer must hold the whole area, as nothing is clipped here.
PixelRect PictureScaler::draw(const std::vector<std::uint32_t>& picture, const PictureRect& part, std::uint32_t* window,
                              int pitch) const {
  const PixelRect out = windowPart(part);
  if (shrunk_) {
    drawShrunk(picture, out, window, pitch);
    return out;
  }
  const int left = out.x - area_.x;
  for (int y = out.y - area_.y; y < out.y - area_.y + out.height; ++y) {
    const Tap& row = rows_[static_cast<std::size_t>(y)];
    const std::uint32_t* upper = &picture[static_cast<std::size_t>(row.first * pictureWidth)];
    const std::uint32_t* lower = &picture[static_cast<std::size_t>(row.second * pictureWidth)];
    std::uint32_t* target = window + static_cast<std::ptrdiff_t>(area_.y + y) * pitch + area_.x + left;
    for (int x = left; x < left + out.width; ++x) {
      const Tap& column = columns_[static_cast<std::size_t>(x)];
      std::uint32_t colour = mix(upper[column.first], upper[column.second], column.weight);
      // A row that lies within one picture row needs no second blend.
      if (row.weight < 256) {
        colour = mix(colour, mix(lower[column.first], lower[column.second], column.weight), row.weight);
      }
      *target++ = colour;
    }
  }
  return out;
}

}  // namespace console::platform
