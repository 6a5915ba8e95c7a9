#include "platform/web/web_clock.hpp"

#include <algorithm>

#include "platform/web/web_page_calls.hpp"

namespace console::platform::web {

Micros localMicros() {
  // The offset is looked up again once a second, which follows a change of summer time.
  static Micros offsetFor = -1;
  static Micros offset = 0;
  const double millis = web_epoch_millis();
  const auto utc = static_cast<Micros>(millis * 1000.0);
  if (utc / 1'000'000 != offsetFor) {
    offsetFor = utc / 1'000'000;
    offset = static_cast<Micros>(web_zone_offset_minutes(millis)) * 60'000'000;
  }
  return utc + offset;
}

Micros steadyMicros() { return static_cast<Micros>(web_program_millis() * 1000.0); }

Micros runTimedWork(Micros localNow) {
  const Micros steady = steadyMicros();
  const Micros hooks = runClockHooks(localNow);
  const Micros audio = advanceAudio(steady);
  return std::min(hooks, localNow + (audio - steady));
}

}  // namespace console::platform::web
