// The 640 x 200 picture scaled to its area in the window or the page's
// canvas. Each window pixel takes the colours of the picture pixels under it
// by how much of it each covers: at any size every picture pixel looks as
// wide and as high as the next, and an edge is at most one blended pixel
// wide. Below one window pixel per picture pixel a window pixel is the mean
// of all it covers, so no column or row of the picture is ever left out.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/picture_painter.hpp"

namespace console::platform {

// A rectangle of the window's (or the canvas's) own pixels.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PixelRect&) const = default;
};

class PictureScaler {
 public:
  void setArea(const PixelRect& area);
  const PixelRect& area() const { return area_; }
  // The window pixels that show a part of the picture.
  PixelRect windowPart(const PictureRect& part) const;
  // Draws that part of the picture into the window's pixels (0xAARRGGBB, rows
  // of pitch pixels); returns where.
  PixelRect draw(const std::vector<std::uint32_t>& picture, const PictureRect& part, std::uint32_t* window,
                 int pitch) const;

 private:
  // One window pixel along an axis: picture pixel first covers weight/256 of
  // it, picture pixel second the rest.
  struct Tap {
    int first = 0;
    int second = 0;
    unsigned weight = 256;
  };
  static std::vector<Tap> taps(int pictureSize, int windowSize);
  // The same when a window pixel may cover more than two picture pixels:
  // picture pixels first, first + 1, ... cover weights[i]/shareUnit of it.
  static constexpr unsigned shareUnit = 1024;
  struct Share {
    int first = 0;
    std::vector<std::uint16_t> weights;
  };
  static std::vector<Share> shares(int pictureSize, int windowSize);
  void drawShrunk(const std::vector<std::uint32_t>& picture, const PixelRect& out, std::uint32_t* window,
                  int pitch) const;

  PixelRect area_;
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
  bool shrunk_ = false;  // narrower or lower than the picture: shares, not taps
  std::vector<Share> columnShares_;
  std::vector<Share> rowShares_;
};

}  // namespace console::platform
