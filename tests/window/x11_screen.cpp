#include "x11_screen.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace x11_screen {

std::vector<std::uint32_t> readScreen(const std::string& display, int& width, int& height) {
  std::vector<std::uint32_t> out;
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return out;
  XSync(x, False);
  width = DisplayWidth(x, DefaultScreen(x));
  height = DisplayHeight(x, DefaultScreen(x));
  XImage* image = XGetImage(x, DefaultRootWindow(x), 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (image != nullptr) {
    out.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
      for (int px = 0; px < width; ++px) out.push_back(static_cast<std::uint32_t>(XGetPixel(image, px, y)) & 0xFFFFFF);
    }
    XDestroyImage(image);
  }
  XCloseDisplay(x);
  return out;
}

}  // namespace x11_screen
