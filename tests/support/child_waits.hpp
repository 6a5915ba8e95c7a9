// Waits on the helper programs a test starts (an X server, a compositor, a
// terminal), each with a short limit of its own: a helper that hangs fails
// the test in seconds, saying what it waited for, instead of holding it until
// the runner's own limit.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

namespace testing_support {

// Reads a line (a display number, ...) from fd: what came before the line's
// end, the end of the file, or the limit, which is said as a test failure.
std::string readLineWithin(int fd, std::chrono::milliseconds limit, const std::string& what);

// Ends a helper: SIGTERM, then SIGKILL once the limit has passed without its
// end (said as a test failure); waits for it.
void endChild(pid_t pid, const std::string& what, std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace testing_support
