/*
 * Sizes here are counted in whole units of 4 x 3 pixels, which keeps them exactly 4:3, and the
 * space left over is halved to centre them.
 */
#include "platform/window/window_layout.hpp"

#include <algorithm>

namespace console::platform::window {

PixelRect firstWindow(const PixelRect& usable, const WindowFrame& frame) {
  const int frameWidth = frame.left + frame.right;
  const int frameHeight = frame.top + frame.bottom;
  // At least one unit, however small the display.
  const int unit = std::max(1, std::min((usable.width - frameWidth) / 4, (usable.height - frameHeight) / 3));
  PixelRect area{0, 0, 4 * unit, 3 * unit};
  area.x = usable.x + (usable.width - area.width - frameWidth) / 2 + frame.left;
  area.y = usable.y + (usable.height - area.height - frameHeight) / 2 + frame.top;
  return area;
}

PixelRect pictureArea(int windowWidth, int windowHeight) {
  // A 640 x 480 window gives min(600 / 4, 450 / 3) = 150 units: 600 x 450.
  const int unit = std::max(1, std::min(windowWidth * 15 / 16 / 4, windowHeight * 15 / 16 / 3));
  PixelRect area{0, 0, 4 * unit, 3 * unit};
  area.x = (windowWidth - area.width) / 2;
  area.y = (windowHeight - area.height) / 2;
  return area;
}

}  // namespace console::platform::window
