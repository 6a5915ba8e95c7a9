// What an X server shows on its screen, read through a connection of our own
// (kept apart: Xlib's macros clash with GoogleTest's names).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace x11_screen {

// The root window's pixels as 0xRRGGBB, row by row; empty when the server cannot be reached.
std::vector<std::uint32_t> readScreen(const std::string& display, int& width, int& height);

struct Placed {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Where the window of that name stands on the screen, and the frame round it
// (the whole of what stands on the root window for it; the window itself
// where nothing frames it). False when there is no such window.
bool findWindow(const std::string& display, const std::string& name, Placed& window, Placed& frame);

// Whether a window manager answers on the display, within a generous while
// (it answers a question about the frame it would give a window).
bool managerAnswers(const std::string& display);

}  // namespace x11_screen
