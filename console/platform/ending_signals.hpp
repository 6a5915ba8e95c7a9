// The signals whose default action ends the process, as the terminal hands the
// terminal back on them and a recording writes its end on them: one list, so
// that the two always take the same signals.
#pragma once

#include <signal.h>

namespace console::platform {

// Ending signals, apart from the faults and the real-time ones (numbered at run time).
inline constexpr int endingSignals[] = {SIGINT,    SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                                        SIGVTALRM, SIGPROF, SIGXCPU, SIGSYS,  SIGTRAP, SIGIO,   SIGPWR,
#ifdef SIGSTKFLT
                                        SIGSTKFLT,
#endif
};
// Faults: one may come again inside its handler, which then ends the process at once.
inline constexpr int crashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Ignored by the programs, so that a write to a closed pipe or past the
// file-size limit fails with an error that is reported instead of ending them.
inline constexpr int ignoredSignals[] = {SIGPIPE, SIGXFSZ};

template <typename Take>
void forEachRealTimeSignal(Take take) {
#if defined(SIGRTMIN) && !defined(__EMSCRIPTEN__)
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) take(signal);
#else
  (void)take;
#endif
}

}  // namespace console::platform
