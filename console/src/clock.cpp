// The time-of-day readings. Like the PC, they come from the tick count since
// midnight, so that two readings within one tick are equal and the maze game
// can pace itself by waiting for the reading to change.
#include "clock.hpp"

#include <cstdio>

#include "console_state.hpp"

namespace console {

namespace {
// Hundredths of a second in one tick, as a fraction: 65536 x 100 / 1193180.
constexpr std::int64_t hundredthsNumerator = 6'553'600;
constexpr std::int64_t hundredthsDenominator = 1'193'180;

// Reads the clock; a reading in the same tick as the last one found nothing new.
TimeOfDay readClock(ConsoleState& s) {
  const platform::Micros now = s.platform->now();
  platform::Micros day = now / platform::microsPerDay;
  platform::Micros timeOfDay = now % platform::microsPerDay;
  if (timeOfDay < 0) {
    timeOfDay += platform::microsPerDay;
    --day;
  }
  const std::int64_t tick = tickOfDay(timeOfDay);
  const std::int64_t reading = day * 2'000'000 + tick;  // more ticks than a day has
  if (reading == s.lastClockReading) {
    pollFoundNothing(s, PollSees::time);
  } else {
    s.lastClockReading = reading;
    pollFoundSomething(s);
  }
  return timeOfDayFromTick(tick);
}
}  // namespace

TimeOfDay timeOfDayFromTick(std::int64_t tick) {
  const std::int64_t total = tick * hundredthsNumerator / hundredthsDenominator;
  TimeOfDay t;
  t.hundredths = static_cast<int>(total % 100);
  t.seconds = static_cast<int>(total / 100 % 60);
  t.minutes = static_cast<int>(total / 6000 % 60);
  t.hours = static_cast<int>(total / 360000);
  return t;
}

float secondsFromTimeOfDay(const TimeOfDay& t) {
  const std::int64_t hundredths = ((t.hours * 60LL + t.minutes) * 60 + t.seconds) * 100 + t.hundredths;
  return static_cast<float>(static_cast<double>(hundredths) / 100.0);
}

std::string textFromTimeOfDay(const TimeOfDay& t) {
  int hours = t.hours;
  int minutes = t.minutes;
  int seconds = t.seconds + (t.hundredths >= 50 ? 1 : 0);
  if (seconds == 60) {
    seconds = 0;
    if (++minutes == 60) {
      minutes = 0;
      ++hours;
    }
  }
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, seconds);
  return text;
}

float Console::secondsSinceMidnight() { return secondsFromTimeOfDay(readClock(*s_)); }

std::string Console::timeOfDayText() { return textFromTimeOfDay(readClock(*s_)); }

}  // namespace console
