// The time of day as the PC reports it: hours, minutes, seconds and hundredths
// worked out from the clock tick count, so a reading changes only at a tick.
#pragma once

#include <cstdint>
#include <string>

namespace console {

struct TimeOfDay {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  int hundredths = 0;
};

// The reading during the given tick of the day: the tick's start, cut to hundredths.
TimeOfDay timeOfDayFromTick(std::int64_t tick);
// hours x 3600 + minutes x 60 + seconds + hundredths / 100, rounded once to float.
float secondsFromTimeOfDay(const TimeOfDay& t);
// "HH:MM:SS" rounded to the nearest second; the hour is not wrapped (24:00:00).
std::string textFromTimeOfDay(const TimeOfDay& t);

}  // namespace console
