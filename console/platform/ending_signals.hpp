// The signals whose default action ends the process, for the handlers that put
// something right before it ends (the terminal's modes, a recording's end, a
// replay's folder): one list, so that they all take the same signals; and the
// way on from such a handler to the action that was there before it.
#pragma once

#include <signal.h>

namespace console::platform {

// Ending signals, apart from the faults and the real-time ones (numbered at run time).
inline constexpr int endingSignals[] = {
    SIGINT,    SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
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

// Calls take(signal, isFault) for every signal whose default action ends the
// process and that a handler can take.
template <typename Take>
void forEachEndingSignal(Take take) {
  for (const int signal : endingSignals) take(signal, false);
  for (const int signal : ignoredSignals) take(signal, false);
  forEachRealTimeSignal([&](int signal) { take(signal, false); });
  for (const int signal : crashSignals) take(signal, true);
}

// From a handler: puts back the action that was there before it and hands the
// signal on to it, that handler or the default action (which ends the process
// once the handler returns). Safe in a signal handler.
void passOn(int signal, const struct sigaction& previous);

}  // namespace console::platform
