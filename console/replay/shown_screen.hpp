// What a frame shows, as a replay sees it: a check value of its content and its
// 25 rows as text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace console::platform::replay {

// A CRC-32 of the mode, the width and what the screen holds (the text cells,
// or the pixels and the text written on them).
std::uint32_t screenCheck(const DisplayFrame& frame);
// The 25 rows in UTF-8, trailing blanks left out; graphics show their text cells.
std::vector<std::string> screenRows(const DisplayFrame& frame);

}  // namespace console::platform::replay
