// The web edition's timekeeping on the browser's one thread: the clock, and
// the routines that elsewhere run on threads of their own (clock hooks, the
// tone player), which here run from the program's waits.
#pragma once

#include "platform/platform.hpp"

namespace console::platform::web {

// The local time of day as the browser has it, less the time the page was
// hidden: the program's clock stands still while nobody sees it.
Micros localMicros();
// A steady clock, for pacing; it too stands still while the page is hidden.
Micros steadyMicros();

// Runs every clock hook whose tick has come (once, however many passed) and
// plays the tone player up to now; returns the local time when one of them
// next wants to run, or a day on when none does.
Micros runTimedWork(Micros localNow);

// The two parts of it: the clock hooks (web_clock_hook.cpp), on the local
// clock's ticks, and the tone player (web_audio.cpp), on the steady clock;
// each returns when it next wants to run on its own clock.
Micros runClockHooks(Micros localNow);
Micros advanceAudio(Micros steadyNow);

}  // namespace console::platform::web
