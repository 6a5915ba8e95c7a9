// The signals whose default action ends the process, for the handlers that put
// something right before it ends (the terminal's modes, a replay's folder),
// and the way on from such a handler to the action that was there before it.
#pragma once

#include <signal.h>

namespace console::platform {

// All but the faults, the quiet ones and the real-time ones (numbered at run time).
inline constexpr int endingSignals[] = {SIGINT,    SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                                        SIGVTALRM, SIGPROF, SIGXCPU, SIGSYS,  SIGTRAP, SIGIO,   SIGPWR,
#ifdef SIGSTKFLT
                                        SIGSTKFLT,
#endif
};
// Faults: one that comes again inside its handler ends the process at once.
inline constexpr int faultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// A write to a closed pipe, or past the file-size limit: a program that would
// rather see the write fail ignores them.
inline constexpr int quietSignals[] = {SIGPIPE, SIGXFSZ};

// Calls f(signal, isFault) for every signal whose default action ends the process
// and that a handler can take.
template <class F>
void forEachEndingSignal(F f) {
  for (const int s : endingSignals) f(s, false);
  for (const int s : quietSignals) f(s, false);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) f(s, false);
  for (const int s : faultSignals) f(s, true);
}

// From a handler: puts back the action that was there before it and hands the
// signal on to it, that handler or the default action (which ends the process
// once the handler returns). Safe in a signal handler.
void passOn(int signal, const struct sigaction& previous);

}  // namespace console::platform
