#include "platform/web/web_clock.hpp"

#include <emscripten.h>

#include <algorithm>

namespace console::platform::web {

namespace {

// The program's clock in milliseconds, which stands still while the page is
// hidden; as milliseconds since 1970, with the fraction the browser gives;
// and the local time zone's offset from UTC in minutes at that moment.
EM_JS(double, web_program_millis, (), { return consolePage.programMillis(); });
EM_JS(double, web_epoch_millis, (), { return performance.timeOrigin + consolePage.programMillis(); });
EM_JS(int, web_zone_offset_minutes, (double millis), { return -new Date(millis).getTimezoneOffset(); });

}  // namespace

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
