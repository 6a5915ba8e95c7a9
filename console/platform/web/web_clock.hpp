// The web edition's timekeeping on the browser's one thread: the clock, and
// the routines that elsewhere run on threads of their own (clock hooks, the
// tone player), which here run from the program's waits.
#pragma once

#include "platform/platform.hpp"

namespace console::platform::web {

// The local time of day as the browser has it.
Micros localMicros();
// A steady clock, for pacing.
Micros steadyMicros();

// Runs every clock hook whose next tick has come (once, however many passed)
// and plays the tone player up to now; returns when one of them next wants
// to run, or a day on when none does.
Micros runTimedWork();

// The two parts of it: the clock hooks (web_clock_hook.cpp) and the tone
// player (web_audio.cpp), each returning when it next wants to run.
Micros runClockHooks(Micros now);
Micros advanceAudio(Micros now);

}  // namespace console::platform::web
