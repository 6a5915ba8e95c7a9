/*
 * Reads a line from a helper process, or ends one, without waiting on it for ever. Both waits work
 * in short steps against a steady-clock deadline, so changes to the system time do not affect
 * them.
 */
#include "support/child_waits.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

int msLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  // With 250 ms left this gives 100, and past the deadline 0. A negative timeout would make poll
  // wait without limit.
  return static_cast<int>(std::clamp<long long>(left, 0, 100));
}

}  // namespace

std::string readLineWithin(int fd, std::chrono::milliseconds limit, const std::string& what) {
  const auto deadline = Clock::now() + limit;
  std::string line;
  while (Clock::now() < deadline) {
    pollfd ready{fd, POLLIN, 0};
    const int polled = poll(&ready, 1, msLeft(deadline));
    if (polled < 0 && errno != EINTR) return line;
    if (polled <= 0) continue;
    char c;
    // Reading one byte at a time leaves whatever follows the newline in fd for the next reader.
    if (read(fd, &c, 1) != 1 || c == '\n') return line;
    line += c;
  }
  ADD_FAILURE() << what << " did not come within " << limit.count() << " ms";
  return line;
}

void endChild(pid_t pid, const std::string& what, std::chrono::milliseconds limit) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    // With no descriptors, poll is simply a sleep of 10 ms between checks.
    poll(nullptr, 0, 10);
  }
  ADD_FAILURE() << what << " did not end within " << limit.count() << " ms of SIGTERM; killed";
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace testing_support
