// pollKey: the scan-code table, dropped keys, the look-ahead, the idle rule and the lock keys.
#include <gtest/gtest.h>

#include "keyboard_script.hpp"
#include "support/case_names.hpp"
#include "support/headless_console.hpp"

namespace {

using console::KeyString;
using console::platform::Key;
using testing_support::HeadlessConsole;
using testing_support::seconds;

// Polls are made against a keyboard queue filled in advance, and each result is compared with a
// KeyString: one character for an ordinary key, a zero character followed by the scan code for an
// extended key, empty for no key. Keys outside the scan-code table are consumed without being
// reported. Time is virtual and moves only when the console sleeps, so comparing clock readings
// shows whether a poll slept. The timing tests rely on idleRun, the number of empty polls in an
// unbroken run after which one sleeps.
KeyString extendedKey(int scan) { return KeyString{'\0', static_cast<char>(scan)}; }

struct ReportedCase {
  Key key;
  KeyString expected;
};

class PollKeyReports : public ::testing::TestWithParam<ReportedCase> {};

// The second poll must be empty, which shows that the first one removed the key instead of only
// looking at it.
TEST_P(PollKeyReports, HandsOutTheKeyOnce) {
  HeadlessConsole h;
  h.platform.press(GetParam().key);
  KeyString first, second;
  h.run([&](console::Console& c) {
    first = c.pollKey();
    second = c.pollKey();
  });
  EXPECT_EQ(first, GetParam().expected);
  EXPECT_EQ(second, "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, PollKeyReports,
    ::testing::Values(ReportedCase{{'A', 30}, "A"}, ReportedCase{{27, 1}, "\x1b"}, ReportedCase{{13, 28}, "\r"},
                      ReportedCase{{8, 14}, "\b"}, ReportedCase{{3, 46}, "\x03"}, ReportedCase{{255, 0}, "\xff"},
                      ReportedCase{{0, 72}, extendedKey(72)}, ReportedCase{{0, 59}, extendedKey(59)},
                      ReportedCase{{0, 68}, extendedKey(68)}, ReportedCase{{0, 3}, extendedKey(3)},
                      ReportedCase{{0, 15}, extendedKey(15)}, ReportedCase{{0, 16}, extendedKey(16)},
                      ReportedCase{{0, 25}, extendedKey(25)}, ReportedCase{{0, 30}, extendedKey(30)},
                      ReportedCase{{0, 38}, extendedKey(38)}, ReportedCase{{0, 44}, extendedKey(44)},
                      ReportedCase{{0, 50}, extendedKey(50)}, ReportedCase{{0, 71}, extendedKey(71)},
                      ReportedCase{{0, 73}, extendedKey(73)}, ReportedCase{{0, 75}, extendedKey(75)},
                      ReportedCase{{0, 77}, extendedKey(77)}, ReportedCase{{0, 79}, extendedKey(79)},
                      ReportedCase{{0, 83}, extendedKey(83)}, ReportedCase{{0, 84}, extendedKey(84)},
                      ReportedCase{{0, 103}, extendedKey(103)}, ReportedCase{{0, 113}, extendedKey(113)},
                      ReportedCase{{0, 114}, extendedKey(114)}, ReportedCase{{0, 119}, extendedKey(119)},
                      ReportedCase{{0, 120}, extendedKey(120)}, ReportedCase{{0, 131}, extendedKey(131)},
                      ReportedCase{{0, 132}, extendedKey(132)}, ReportedCase{{0, 133}, extendedKey(133)},
                      ReportedCase{{0, 134}, extendedKey(134)}, ReportedCase{{0, 140}, extendedKey(140)}),
    testing_support::namedCases([](const ReportedCase& c) {
      return "character_" + std::to_string(c.key.character) + "_scan_" + std::to_string(c.key.scan);
    }));

// Extended keys outside the table, and Ctrl-Break, are taken and never reported.
class PollKeyDrops : public ::testing::TestWithParam<int> {};

TEST_P(PollKeyDrops, ReturnsTheNextKeyOrNothing) {
  const Key dropped{0, static_cast<std::uint8_t>(GetParam())};
  HeadlessConsole h;
  // Two dropped keys in front show that one poll skips as many as it must to reach "x". The one
  // behind shows that a poll which finds nothing to report still empties the queue, as keysLeft
  // confirms.
  h.platform.press(dropped).press(dropped).type("x").press(dropped);
  KeyString first, second;
  h.run([&](console::Console& c) {
    first = c.pollKey();
    second = c.pollKey();
  });
  EXPECT_EQ(first, "x");
  EXPECT_EQ(second, "");
  EXPECT_EQ(h.platform.keysLeft(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, PollKeyDrops,
                         ::testing::Values(0, 1, 2, 4, 14, 26, 29, 39, 43, 51, 58, 69, 70, 74, 76, 78, 141, 200, 255),
                         testing_support::printedCases());

// The total does not tell which codes were reported, so swapping one code for another would pass
// here; the two tables above hold the edges. A change to the scan-code table needs changes in all
// three places.
TEST(PollKey, EveryScanCodeOfTheTableAndNoOther) {
  int reported = 0;
  for (int scan = 0; scan < 256; ++scan) {
    // A new console for each code keeps a key left behind by one pass from being counted in the
    // next.
    HeadlessConsole h;
    h.platform.extended(static_cast<std::uint8_t>(scan));
    KeyString key;
    h.run([&](console::Console& c) { key = c.pollKey(); });
    if (!key.empty()) {
      EXPECT_EQ(key, extendedKey(scan));
      ++reported;
    }
  }
  // 1 + 1 + 10 + 9 + 7 (Alt letters) + 10 + 3 + 2 + 5 + 30 + 6 + 12 + 1 + 8
  EXPECT_EQ(reported, 105);
}

// A loop on keys alone sleeps until the key: nothing it reads can change before.
TEST(PollKey, EmptyPollsReturnAtOnceUntilALongRunSleepsUntilTheKey) {
  HeadlessConsole h;
  h.platform.after(seconds(2)).type("k");
  console::platform::Micros beforeLast = 0, afterLast = 0;
  const console::platform::Micros start = h.platform.now();
  h.run([&](console::Console& c) {
    for (int i = 1; i < console::idleRun; ++i) EXPECT_EQ(c.pollKey(), "");
    beforeLast = h.platform.now();
    EXPECT_EQ(c.pollKey(), "");
    afterLast = h.platform.now();
    EXPECT_EQ(c.pollKey(), "k");
  });
  EXPECT_EQ(beforeLast, start);
  EXPECT_EQ(afterLast, start + seconds(2));
  EXPECT_EQ(h.platform.waits(), 1);
}

// A loop that reads the clock sees time pass: its long run sleeps to the next tick.
TEST(PollKey, AWaitOnTheClockSleepsToTheNextTick) {
  for (const bool withKeys : {false, true}) {
    HeadlessConsole h;
    h.platform.after(seconds(2)).type("k");
    console::platform::Micros beforeLast = 0, afterLast = 0;
    const console::platform::Micros start = h.platform.now();
    h.run([&](console::Console& c) {
      c.secondsSinceMidnight();  // a new reading: the run begins after it
      for (int i = 1; i < console::idleRun; ++i) {
        if (withKeys && i % 2 == 0) {
          c.pollKey();
        } else {
          c.secondsSinceMidnight();
        }
      }
      beforeLast = h.platform.now();
      c.secondsSinceMidnight();
      afterLast = h.platform.now();
    });
    EXPECT_EQ(beforeLast, start) << withKeys;
    EXPECT_EQ(afterLast, console::nextTickAt(start)) << withKeys;
  }
}

// A loop that does something between its polls is not waiting: it never sleeps,
// however many polls it makes; nor do a few polls in a row, as when the maze
// game throws away eight keys.
TEST(PollKey, PollsWithOtherOperationsBetweenNeverSleep) {
  HeadlessConsole h;
  const console::platform::Micros start = h.platform.now();
  console::platform::Micros afterFew = 0;
  h.run([&](console::Console& c) {
    // Eight polls in a row are too few to reach idleRun.
    for (int i = 0; i < 8; ++i) c.pollKey();
    afterFew = h.platform.now();
    // A thousand polls would be enough to sleep if they counted as one run. The operations in
    // between keep breaking it, and the remainder by 3 alternates printing, moving the cursor and
    // drawing a random number.
    for (int i = 0; i < 1000; ++i) {
      c.pollKey();
      c.secondsSinceMidnight();
      c.checkEvents();
      if (i % 3 == 0) c.printString("x", console::PrintEnd::stay);
      if (i % 3 == 1) c.locate(1, 1);
      if (i % 3 == 2) c.randomUnit();
    }
  });
  EXPECT_EQ(afterFew, start);
  EXPECT_EQ(h.platform.now(), start);
}

TEST(PollKey, AWaitLoopOnKeysSleepsOnceUntilTheKeyComes) {
  HeadlessConsole h;
  h.platform.after(seconds(2)).extended(72);
  int polls = 0;
  KeyString key;
  h.run([&](console::Console& c) {
    while ((key = c.pollKey()).empty()) ++polls;
  });
  EXPECT_EQ(key, extendedKey(72));
  // One run of empty polls, then one sleep until the key: no wake in between.
  EXPECT_EQ(polls, console::idleRun);
  EXPECT_EQ(h.platform.waits(), 1);
  EXPECT_GE(h.platform.presents(), 1);
}

TEST(PollKey, AWaitLoopThatReadsTheClockSleepsBetweenTicksUntilTheKeyComes) {
  HeadlessConsole h;
  h.platform.after(seconds(2)).extended(72);
  int polls = 0;
  KeyString key;
  h.run([&](console::Console& c) {
    while ((key = c.pollKey()).empty()) {
      ++polls;
      c.secondsSinceMidnight();
    }
  });
  EXPECT_EQ(key, extendedKey(72));
  // A run of empty polls per tick of 1/18.2 s (a key poll and a clock reading
  // each time round): 37 runs in two seconds, not millions of polls.
  EXPECT_GE(polls, 36 * console::idleRun / 2);
  EXPECT_LE(polls, 37 * console::idleRun / 2 + 37);
  EXPECT_GE(h.platform.waits(), 36);
  EXPECT_LE(h.platform.waits(), 37);
  EXPECT_GT(h.platform.presents(), 30);
}

TEST(PollKey, TakesTheLookAheadKeyFirst) {
  HeadlessConsole h;
  h.platform.type("a");
  std::vector<KeyString> keys;
  h.run([&](console::Console& c) {
    console::consoleState(c).keyboard.lookAhead = Key{'z', 44};
    for (int i = 0; i < 3; ++i) keys.push_back(c.pollKey());
  });
  EXPECT_EQ(keys, (std::vector<KeyString>{"z", "a", ""}));
}

TEST(PollKey, DropsACtrlBreakHeldInTheLookAhead) {
  HeadlessConsole h;
  h.platform.type("a");
  KeyString key;
  h.run([&](console::Console& c) {
    console::consoleState(c).keyboard.lookAhead = Key{0, 0};
    key = c.pollKey();
  });
  EXPECT_EQ(key, "a");
}

TEST(LockKeys, KeepsTheByteAndPassesItToTheKeyboard) {
  HeadlessConsole h;
  std::vector<int> seen;
  h.run([&](console::Console& c) {
    seen.push_back(c.lockKeys());
    c.setLockKeys(96);
    seen.push_back(c.lockKeys());
    // Reading the platform's own copy shows that setLockKeys passes the byte on as well as storing
    // it for lockKeys.
    seen.push_back(h.platform.lockKeys());
    // The value set last must still be there on both sides after the run has ended.
    c.setLockKeys(64);
  });
  EXPECT_EQ(seen, (std::vector<int>{0, 96, 96}));
  EXPECT_EQ(h.platform.lockKeys(), 64);
  EXPECT_EQ(h.con.lockKeys(), 64);
}

}  // namespace
