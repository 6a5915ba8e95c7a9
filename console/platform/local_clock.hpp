// Time for the terminal backend: the local time of day for the console, and a
// steady clock for the backend's own short waits.
#pragma once

#include "platform/platform.hpp"

namespace console::platform {

// Microseconds of the wall clock plus the local offset from UTC, so that modulo
// one day it is the local time of day.
Micros localMicros();
// Microseconds of a clock that never jumps.
Micros steadyMicros();

}  // namespace console::platform
