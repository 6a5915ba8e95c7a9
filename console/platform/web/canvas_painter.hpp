// The 640 x 200 picture onto the page's canvas: only the pixel rows that
// changed, and on a canvas narrower than the picture in device pixels scaled
// by area, as the window does, rather than with columns dropped by the browser.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/picture_scaler.hpp"

namespace console::platform::web {

class CanvasPainter {
 public:
  // Draws the picture (0xAARRGGBB) with the border colour (0xRRGGBB) round it.
  void paint(std::vector<std::uint32_t> picture, std::uint32_t border);
  // Draws the last picture again, at the canvas's size now.
  void repaint();

 private:
  std::vector<std::uint32_t> shown_;  // the picture on the canvas
  std::uint32_t border_ = 0;
  std::vector<std::uint8_t> rgba_;
  bool scaled_ = false;
  PictureScaler scaler_;
  std::vector<std::uint32_t> scaledPixels_;
};

}  // namespace console::platform::web
