// The PC clock's ticks of 65536/1193180 s, counted from midnight: the console
// reads the time of day by them, and backends time their clock hooks by them.
#pragma once

#include <cstdint>

#include "platform/platform.hpp"

namespace console::platform {

// Clock ticks since midnight, and when the next tick begins.
std::int64_t tickOfDay(Micros timeOfDay);
Micros nextTickAt(Micros now);

}  // namespace console::platform
