#include "platform/ending_signals.hpp"

namespace console::platform {

void passOn(int signal, const struct sigaction& previous) {
  sigaction(signal, &previous, nullptr);
  const auto handler = previous.sa_handler;
  if ((previous.sa_flags & SA_SIGINFO) == 0 && handler != SIG_DFL && handler != SIG_IGN) {
    handler(signal);
    return;
  }
  // Taken by that action once this handler returns (at once for a fault, which
  // does not wait for it).
  ::raise(signal);
}

}  // namespace console::platform
