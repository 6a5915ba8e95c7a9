// The window's geometry: how big the first window is and where the picture
// stands in it. The PC's 640 x 200 picture filled a 4:3 screen, so each of its
// pixels is 2.4 times as high as wide.
#pragma once

#include "platform/picture_scaler.hpp"

namespace console::platform::window {

// What a window manager puts round a window's drawing area on each side.
struct WindowFrame {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
};

// The first window's drawing area: the largest at 4:3 whose frame fits the
// display's usable area, placed so that the frame stands centred in it.
PixelRect firstWindow(const PixelRect& usable, const WindowFrame& frame = {});

// The picture at 4:3, centred, as large as fits with a margin of border colour
// (a thirty-second of the window's width and height at least) all round.
PixelRect pictureArea(int windowWidth, int windowHeight);

}  // namespace console::platform::window
