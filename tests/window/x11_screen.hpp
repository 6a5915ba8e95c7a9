// What an X server shows on its screen, read through a connection of our own
// (kept apart: Xlib's macros clash with GoogleTest's names).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace x11_screen {

// The root window's pixels as 0xRRGGBB, row by row; empty when the server cannot be reached.
std::vector<std::uint32_t> readScreen(const std::string& display, int& width, int& height);

}  // namespace x11_screen
