#include "platform/local_clock.hpp"

#include <time.h>

namespace console::platform {

namespace {

Micros toMicros(const timespec& t) { return static_cast<Micros>(t.tv_sec) * 1'000'000 + t.tv_nsec / 1000; }

}  // namespace

Micros localMicros() {
  // The offset is looked up again once a second, which follows a change of
  // summer time within a second and keeps the time zone rules out of the poll loops.
  static time_t offsetFor = -1;
  static long offsetSeconds = 0;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  if (now.tv_sec != offsetFor) {
    tm local{};
    localtime_r(&now.tv_sec, &local);
    offsetSeconds = local.tm_gmtoff;
    offsetFor = now.tv_sec;
  }
  return toMicros(now) + static_cast<Micros>(offsetSeconds) * 1'000'000;
}

Micros steadyMicros() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return toMicros(now);
}

}  // namespace console::platform
