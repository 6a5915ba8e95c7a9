/*
 * Checks the clock in two layers: first the plain conversions from tick count to reading and from
 * reading to text or seconds, then the same values read through a headless console started at a
 * chosen moment. The console tests move from tick to tick by polling until the reading changes, so
 * each expected value depends on the start time and on the readings taken before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "clock.hpp"
#include "support/headless_console.hpp"

using console::TimeOfDay;
using testing_support::HeadlessConsole;
using testing_support::seconds;

namespace {

struct TextCase {
  TimeOfDay reading;
  const char* text;
};

// 50 hundredths round up and 49 down, with the carry running through minutes and hours; the last
// half second of the day reads 24:00:00, not 00:00:00.
TEST(TimeOfDayText, RoundsToTheNearestSecondWithoutWrappingTheHour) {
  const TextCase cases[] = {
      {{9, 5, 7, 49}, "09:05:07"},    {{9, 5, 7, 50}, "09:05:08"},    {{9, 59, 59, 50}, "10:00:00"},
      {{23, 59, 59, 50}, "24:00:00"}, {{23, 59, 59, 49}, "23:59:59"}, {{0, 0, 0, 0}, "00:00:00"},
      {{12, 34, 59, 99}, "12:35:00"}, {{0, 0, 0, 3}, "00:00:00"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(console::textFromTimeOfDay(c.reading), c.text) << c.text;
  }
}

// The comparisons are exact, so a sum rounded to single at several steps could miss by the last
// bit.
TEST(SecondsSinceMidnight, IsTheReadingInSecondsRoundedOnceToSingle) {
  EXPECT_EQ(console::secondsFromTimeOfDay({1, 0, 0, 0}), 3600.0f);
  EXPECT_EQ(console::secondsFromTimeOfDay({9, 5, 7, 47}), 32707.47f);
  EXPECT_EQ(console::secondsFromTimeOfDay({23, 59, 59, 99}), 86399.99f);
  EXPECT_EQ(console::secondsFromTimeOfDay({0, 0, 0, 1}), 0.01f);
}

struct TickCase {
  std::int64_t tick;
  TimeOfDay reading;
};

// The reading is where the tick began, cut to hundredths.
TEST(ClockReading, ComesFromTheTickCount) {
  // Tick 65544 begins at 3600.036528 s, so a tick lasts about 0.05493 s: tick 1 is cut to 5
  // hundredths and tick 2, at 0.1099 s, to 10.
  const TickCase cases[] = {
      {0, {0, 0, 0, 0}},     {1, {0, 0, 0, 5}},       {2, {0, 0, 0, 10}},      {65543, {0, 59, 59, 98}},
      {65544, {1, 0, 0, 3}}, {595488, {9, 5, 7, 47}}, {595489, {9, 5, 7, 52}}, {1573040, {23, 59, 59, 99}},
  };
  for (const TickCase& c : cases) {
    const TimeOfDay t = console::timeOfDayFromTick(c.tick);
    EXPECT_EQ(t.hours, c.reading.hours) << c.tick;
    EXPECT_EQ(t.minutes, c.reading.minutes) << c.tick;
    EXPECT_EQ(t.seconds, c.reading.seconds) << c.tick;
    EXPECT_EQ(t.hundredths, c.reading.hundredths) << c.tick;
  }
}

// Polls the clock until the reading changes, as the maze game does.
float nextReading(console::Console& con, int& polls) {
  const float first = con.secondsSinceMidnight();
  float now = first;
  // polls ends as the number of readings taken, the first included. The limit turns a clock that
  // stands still into a failed test instead of an endless loop.
  for (polls = 1; now == first; ++polls) {
    if (polls > 2 * console::idleRun) throw std::runtime_error("the clock did not move");
    now = con.secondsSinceMidnight();
  }
  return now;
}

TEST(SecondsSinceMidnight, ChangesOnlyAtTicksAndWaitsForThemWithoutSpinning) {
  HeadlessConsole h(seconds(3600));
  // The start at 3600 s falls inside tick 65543, which began at 3599.98.
  EXPECT_EQ(h.con.secondsSinceMidnight(), 3599.98f);
  EXPECT_EQ(h.con.secondsSinceMidnight(), 3599.98f);
  int polls = 0;
  EXPECT_EQ(nextReading(h.con, polls), 3600.03f);
  EXPECT_LE(polls, console::idleRun + 1);
  // The tick 65544 began at 3600.036528 s.
  EXPECT_EQ(h.platform.now(), 3'600'036'528);
  // Successive ticks read 0.05 or 0.06 apart.
  float last = h.con.secondsSinceMidnight();
  for (int i = 0; i < 200; ++i) {
    const float next = nextReading(h.con, polls);
    // Near 3600 neighbouring floats lie about 0.0002 apart, so the difference has to be rounded
    // before it is compared.
    const int hundredths = static_cast<int>(std::lround((next - last) * 100.0f));
    EXPECT_TRUE(hundredths == 5 || hundredths == 6) << last << " to " << next;
    last = next;
  }
}

TEST(TimeOfDayText, ReadsTheClockAtTicks) {
  // The tick that reads 09:05:07.47 begins at 32707.472107 s; the next reads 09:05:07.52.
  HeadlessConsole h(32'707'472'107);
  EXPECT_EQ(h.con.timeOfDayText(), "09:05:07");
  EXPECT_EQ(h.con.secondsSinceMidnight(), 32707.47f);
  int polls = 0;
  EXPECT_EQ(nextReading(h.con, polls), 32707.52f);
  // .47 rounded down and .52 rounds up, so a single tick moves the text by a second.
  EXPECT_EQ(h.con.timeOfDayText(), "09:05:08");
}

TEST(SecondsSinceMidnight, WaitingAcrossMidnightStartsAgainFromZero) {
  HeadlessConsole h(seconds(86399.95));
  // The text rounds up to the end of the day while the seconds still give the start of the current
  // tick.
  EXPECT_EQ(h.con.timeOfDayText(), "24:00:00");
  EXPECT_EQ(h.con.secondsSinceMidnight(), 86399.94f);
  int polls = 0;
  EXPECT_EQ(nextReading(h.con, polls), 86399.99f);
  // Counting restarts at tick 0, so the next change after this one is tick 1 at 0.05.
  EXPECT_EQ(nextReading(h.con, polls), 0.0f);
  EXPECT_EQ(h.con.timeOfDayText(), "00:00:00");
  EXPECT_EQ(nextReading(h.con, polls), 0.05f);
}

}  // namespace
