#include "platform/window/window_layout.hpp"

#include <algorithm>

namespace console::platform::window {

WindowRect firstWindowSize(int usableWidth, int usableHeight, int decorationWidth, int decorationHeight) {
  const int unit = std::max(1, std::min((usableWidth - decorationWidth) / 4, (usableHeight - decorationHeight) / 3));
  return WindowRect{0, 0, 4 * unit, 3 * unit};
}

WindowRect pictureArea(int windowWidth, int windowHeight) {
  const int unit = std::max(1, std::min(windowWidth * 15 / 16 / 4, windowHeight * 15 / 16 / 3));
  WindowRect area{0, 0, 4 * unit, 3 * unit};
  area.x = (windowWidth - area.width) / 2;
  area.y = (windowHeight - area.height) / 2;
  return area;
}

}  // namespace console::platform::window
