// The PC clock: 1193180 / 65536 ticks a second, counted from midnight.
#include "platform/clock_ticks.hpp"

namespace console::platform {

namespace {
constexpr std::int64_t tickNumerator = 1'193'180;           // ticks per 65536 s
constexpr std::int64_t tickDenominator = 65'536'000'000LL;  // 65536 s in microseconds
}  // namespace

std::int64_t tickOfDay(Micros timeOfDay) { return timeOfDay * tickNumerator / tickDenominator; }

Micros nextTickAt(Micros now) {
  Micros timeOfDay = now % microsPerDay;
  if (timeOfDay < 0) timeOfDay += microsPerDay;
  const Micros midnight = now - timeOfDay;
  const std::int64_t next = tickOfDay(timeOfDay) + 1;
  Micros at = (next * tickDenominator + tickNumerator - 1) / tickNumerator;
  if (at > microsPerDay) at = microsPerDay;
  return midnight + at;
}

}  // namespace console::platform
