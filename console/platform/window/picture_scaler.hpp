// The 640 x 200 picture scaled to its area in the window. Each window pixel
// takes the colours of the picture pixels under it by how much of it each
// covers: at any size every picture pixel looks as wide and as high as the
// next, and an edge is at most one blended pixel wide.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/picture_painter.hpp"
#include "platform/window/window_layout.hpp"

namespace console::platform::window {

class PictureScaler {
 public:
  void setArea(const WindowRect& area);
  const WindowRect& area() const { return area_; }
  // The window pixels that show a part of the picture.
  WindowRect windowPart(const PictureRect& part) const;
  // Draws that part of the picture into the window's pixels (0xAARRGGBB, rows
  // of pitch pixels); returns where.
  WindowRect draw(const std::vector<std::uint32_t>& picture, const PictureRect& part, std::uint32_t* window,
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

  WindowRect area_;
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
};

}  // namespace console::platform::window
