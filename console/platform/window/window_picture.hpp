// The colour adapter's picture as the window shows it: 640 x 200 pixels in
// the sixteen PC colours, made from what the console hands the backend.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/platform.hpp"

namespace console::platform::window {

inline constexpr int pictureWidth = 640;
inline constexpr int pictureHeight = 200;

// Half a blink cycle: blinking cells and the cursor change about twice a second.
inline constexpr Micros blinkHalfPeriod = 266'667;
inline bool blinkPhaseOn(Micros now) { return (now / blinkHalfPeriod) % 2 == 0; }

// The PC colours 0-15 as 0xAARRGGBB.
std::uint32_t pcColour(int colour);

// Whether anything in the frame changes with the blink phase.
bool frameBlinks(const DisplayFrame& frame);

// The frame as 640 x 200 pixels, row by row, in the given blink phase.
std::vector<std::uint32_t> composePicture(const DisplayFrame& frame, bool blinkOn);

}  // namespace console::platform::window
