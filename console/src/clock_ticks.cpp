// The PC clock: 1193180 / 65536 ticks a second, counted from midnight.
#include "console_state.hpp"

namespace console {

namespace {
constexpr std::int64_t tickNumerator = 1'193'180;             // ticks per 65536 s
constexpr std::int64_t tickDenominator = 65'536'000'000LL;    // 65536 s in microseconds
}  // namespace

std::int64_t tickOfDay(platform::Micros timeOfDay) {
  return timeOfDay * tickNumerator / tickDenominator;
}

platform::Micros nextTickAt(platform::Micros now) {
  platform::Micros timeOfDay = now % platform::microsPerDay;
  if (timeOfDay < 0) timeOfDay += platform::microsPerDay;
  const platform::Micros midnight = now - timeOfDay;
  const std::int64_t next = tickOfDay(timeOfDay) + 1;
  platform::Micros at = (next * tickDenominator + tickNumerator - 1) / tickNumerator;
  if (at > platform::microsPerDay) at = platform::microsPerDay;
  return midnight + at;
}

}  // namespace console
