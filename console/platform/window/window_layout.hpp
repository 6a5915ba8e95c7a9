// The window's geometry: how big the first window is and where the picture
// stands in it. The PC's 640 x 200 picture filled a 4:3 screen, so each of its
// pixels is 2.4 times as high as wide.
#pragma once

namespace console::platform::window {

struct WindowRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const WindowRect&) const = default;
};

// The largest 4:3 drawing area that fits the display's usable area together
// with the decorations the system puts round a window.
WindowRect firstWindowSize(int usableWidth, int usableHeight, int decorationWidth = 0, int decorationHeight = 0);

// The picture at 4:3, centred, as large as fits with a margin of border colour
// (a thirty-second of the window's width and height at least) all round.
WindowRect pictureArea(int windowWidth, int windowHeight);

}  // namespace console::platform::window
