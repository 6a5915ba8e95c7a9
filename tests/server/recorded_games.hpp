// Games recorded as `GAME --record FILE` records them, on the headless
// backend that a script plays, in a folder of their own (mazechase's table
// is kept there).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/platform/platform.hpp"

namespace server_testing {

using Bytes = std::vector<std::uint8_t>;

// A spin of roulette with the bet on the number given; the clock's start makes each file its own.
Bytes rouletteGame(const std::string& number = "17", console::platform::Micros start = 9 * 3600 * 1000000LL);
// A mazechase game with four ghosts, the face steered left after the seconds
// given (0: never), ended with the name typed into the table.
Bytes mazechaseGame(const std::string& name, double left = 0);
// The same, said to be recorded by another version of its program.
Bytes rouletteOfVersion(const std::string& version);

}  // namespace server_testing
