// Waits of a test's own program that must come back while nothing is typed:
// they read the clock, as a game waiting on the clock does, so the console
// sleeps to each next tick (showing the screen first) instead of until a key.
#pragma once

#include <chrono>
#include <string>

#include "console/console.hpp"
#include "support/wait_limit.hpp"

namespace testing_support {

// The clock ticks over `ticks` times; the screen has been shown at least once.
inline void waitTicks(console::Console& con, int ticks = 2) {
  const WaitLimit limit(std::chrono::seconds(20), std::to_string(ticks) + " ticks of the clock");
  for (int i = 0; i < ticks; ++i) {
    const float start = con.secondsSinceMidnight();
    while (con.secondsSinceMidnight() == start) {
    }
  }
}

// Polls for a key until one comes or the real-time limit passes.
inline console::KeyString pollKeyFor(console::Console& con, std::chrono::steady_clock::duration limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  // The console's own wait inside a poll is bounded too, a little later.
  const WaitLimit inside(std::chrono::duration_cast<std::chrono::milliseconds>(limit) + std::chrono::seconds(5),
                         "a key (or the end of the poll)");
  console::KeyString key;
  while (key.empty() && std::chrono::steady_clock::now() < until) {
    key = con.pollKey();
    con.secondsSinceMidnight();
  }
  return key;
}

}  // namespace testing_support
