// The light pen on the virtual clock: the sampler's thread runs at every tick
// the clock passes, presses become events, and the event check dispatches them.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_names.hpp"
#include "support/headless_console.hpp"

using console::Console;
using console::PenTrapState;
using console::ResumePoint;
using console::platform::HeadlessPlatform;
using console::platform::Micros;
using testing_support::HeadlessConsole;
using testing_support::seconds;

namespace {

constexpr Micros start = seconds(9 * 3600);

// A waiting loop on the event check alone, until the virtual clock reaches the time.
void checkUntil(Console& c, Micros until) {
  while (console::consoleState(c).platform->now() < until) c.checkEvents();
}

// Where the handler found the pen each time it ran: queries 6 to 9.
struct Seen {
  int pressRow, pressColumn, lastRow, lastColumn;
  bool operator==(const Seen&) const = default;
};

Seen seenNow(Console& c) { return {c.penQuery(6), c.penQuery(7), c.penQuery(8), c.penQuery(9)}; }

struct PenScript {
  const char* name;
  std::function<void(HeadlessPlatform&)> script;  // from 9:00:00.5
  std::vector<Seen> events;                       // as the handler saw them, in order
};

void PrintTo(const PenScript& p, std::ostream* os) { *os << p.name; }

class PenEventsThreaded : public ::testing::TestWithParam<PenScript> {};

TEST_P(PenEventsThreaded, EachPressIsOneEventAtTheFirstCheckAfterIt) {
  HeadlessConsole h;
  h.platform.after(seconds(0.5));
  GetParam().script(h.platform);
  std::vector<Seen> seen;
  h.run([&](Console& c) {
    c.penOn();
    c.setPenHandler([&]() -> std::optional<ResumePoint> {
      seen.push_back(seenNow(c));
      return std::nullopt;
    });
    checkUntil(c, start + seconds(4));
    c.penOff();
  });
  EXPECT_EQ(seen, GetParam().events) << GetParam().name;
  EXPECT_FALSE(h.platform.penTracked());
}

INSTANTIATE_TEST_SUITE_P(
    Table, PenEventsThreaded,
    ::testing::Values(PenScript{"nothing touched", [](HeadlessPlatform&) {}, {}},
                      PenScript{"held still for two seconds",
                                [](HeadlessPlatform& p) { p.penDown(5, 10).after(seconds(2)).penUp(); },
                                {{5, 10, 5, 10}}},
                      PenScript{"touched, lifted, touched again",
                                [](HeadlessPlatform& p) { p.touch(5, 10).touch(7, 20); },
                                {{5, 10, 5, 10}, {7, 20, 7, 20}}},
                      PenScript{"moved while held",
                                [](HeadlessPlatform& p) {
                                  p.penDown(5, 10).after(seconds(0.5)).penDown(7, 20).after(seconds(0.5)).penUp();
                                },
                                {{5, 10, 5, 10}}},
                      // Down and up again between two ticks: no sample sees it.
                      PenScript{"lifted before the next tick",
                                [](HeadlessPlatform& p) {
                                  p.at(console::nextTickAt(start + seconds(0.5)) + 1000).touch(5, 10, 10'000);
                                },
                                {}},
                      // Held across the end of the script: the press is still one event.
                      PenScript{"row 25, column 80, still down at the end",
                                [](HeadlessPlatform& p) { p.penDown(25, 80); },
                                {{25, 80, 25, 80}}}),
    [](const auto& test) {
      std::string name;
      for (const char* p = test.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

// Queries 6 and 7 keep the press, 8 and 9 follow the pen; 1, 2 and 4, 5 are the
// pixels of the cells' centres; 3 is the pen now; 0 tells a press once.
TEST(LightPenThreaded, QueriesKeepThePressAndFollowThePen) {
  HeadlessConsole h;
  h.platform.after(seconds(0.5)).penDown(5, 10).after(seconds(0.5)).penDown(7, 20).after(seconds(0.5)).penUp();
  h.run([&](Console& c) {
    c.penOn();
    EXPECT_EQ(c.penQuery(3), 0);
    checkUntil(c, start + seconds(0.75));
    EXPECT_EQ(seenNow(c), (Seen{5, 10, 5, 10}));
    EXPECT_EQ(c.penQuery(3), -1);
    checkUntil(c, start + seconds(1.25));
    EXPECT_EQ(seenNow(c), (Seen{5, 10, 7, 20}));
    EXPECT_EQ(c.penQuery(1), 9 * 8 + 4);
    EXPECT_EQ(c.penQuery(2), 4 * 8 + 4);
    EXPECT_EQ(c.penQuery(4), 19 * 8 + 4);
    EXPECT_EQ(c.penQuery(5), 6 * 8 + 4);
    EXPECT_EQ(c.penQuery(3), -1);
    // The check took the press (no handler to run); query 0 still tells it, once.
    EXPECT_EQ(c.penQuery(0), -1);
    EXPECT_EQ(c.penQuery(0), 0);
    checkUntil(c, start + seconds(2));
    EXPECT_EQ(c.penQuery(3), 0);
    // Lifted: the positions stay as they were last seen.
    EXPECT_EQ(seenNow(c), (Seen{5, 10, 7, 20}));
    c.penOff();
  });
}

// A handler that waits: the second press comes while the first one's handler
// runs (the trap held) and is dispatched by the first check after it.
struct HandlerWait {
  const char* name;
  bool checksWhileWaiting;  // the handler's own waiting loop is on the event check
};

void PrintTo(const HandlerWait& p, std::ostream* os) { *os << p.name; }

class PressDuringHandlerThreaded : public ::testing::TestWithParam<HandlerWait> {};

TEST_P(PressDuringHandlerThreaded, IsDispatchedByTheFirstCheckAfterTheHandler) {
  HeadlessConsole h;
  h.platform.after(seconds(0.5)).touch(5, 10).touch(6, 11);
  std::vector<std::string> log;
  h.run([&](Console& c) {
    c.penOn();
    c.setPenHandler([&]() -> std::optional<ResumePoint> {
      log.push_back("handler at " + std::to_string(c.penQuery(6)) + "," + std::to_string(c.penQuery(7)));
      if (log.size() == 1) {
        EXPECT_EQ(console::consoleState(c).pen.trap.state, PenTrapState::held);
        const Micros until = start + seconds(2);
        while (console::consoleState(c).platform->now() < until) {
          if (GetParam().checksWhileWaiting) {
            EXPECT_FALSE(c.checkEvents());
          } else {
            c.secondsSinceMidnight();
          }
        }
        EXPECT_EQ(log.size(), 1u) << "not re-entered";
      }
      return std::nullopt;
    });
    while (log.empty()) c.checkEvents();
    log.push_back("first check returned");
    c.checkEvents();
    log.push_back("second check returned");
    c.penOff();
  });
  EXPECT_EQ(log, (std::vector<std::string>{"handler at 5,10", "first check returned", "handler at 6,11",
                                           "second check returned"}))
      << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PressDuringHandlerThreaded,
    ::testing::Values(HandlerWait{"handler checks", true}, HandlerWait{"handler reads the clock", false}),
    testing_support::printedCases());

// A press that waits (sampled only, or marked pending for want of a handler)
// is dropped by penOff; after penOn the trap starts clean, and works.
struct Dropped {
  const char* name;
  bool checkBeforeOff;  // the check marks the press pending before penOff
};

void PrintTo(const Dropped& p, std::ostream* os) { *os << p.name; }

class PenOffDropsThreaded : public ::testing::TestWithParam<Dropped> {};

TEST_P(PenOffDropsThreaded, APendingPressAndPenOnStartsClean) {
  HeadlessConsole h;
  h.platform.after(seconds(0.5)).touch(5, 10).at(start + seconds(3)).touch(8, 8);
  int runs = 0;
  h.run([&](Console& c) {
    c.penOn();
    // No handler yet: the press cannot be dispatched.
    const Micros until = start + seconds(1);
    while (console::consoleState(c).platform->now() < until) {
      if (GetParam().checkBeforeOff) {
        c.checkEvents();
      } else {
        c.secondsSinceMidnight();
      }
    }
    EXPECT_EQ(console::consoleState(c).pen.trap.pending, GetParam().checkBeforeOff);
    c.penOff();
    EXPECT_EQ(console::consoleState(c).pen.trap.state, PenTrapState::off);
    EXPECT_FALSE(console::consoleState(c).pen.trap.pending);
    c.penOn();
    EXPECT_EQ(c.penQuery(0), 0) << "pressed cleared";
    c.setPenHandler([&]() -> std::optional<ResumePoint> {
      ++runs;
      EXPECT_EQ(c.penQuery(6), 8);
      return std::nullopt;
    });
    checkUntil(c, start + seconds(2.5));
    EXPECT_EQ(runs, 0) << "the dropped press is not dispatched";
    checkUntil(c, start + seconds(4));
    EXPECT_EQ(runs, 1) << "a new press is";
    c.penOff();
  });
}

INSTANTIATE_TEST_SUITE_P(Table, PenOffDropsThreaded,
                         ::testing::Values(Dropped{"sampled only", false}, Dropped{"marked pending", true}),
                         testing_support::printedCases());

// Named resume point or plain return: the check hands it back, the trap is on
// again and the next press is dispatched as before.
class HandlerEndThreaded : public ::testing::TestWithParam<std::optional<ResumePoint>> {};

TEST_P(HandlerEndThreaded, LeavesTheTrapOn) {
  HeadlessConsole h;
  h.platform.after(seconds(0.5)).touch(5, 10).touch(6, 10);
  const std::optional<ResumePoint> named = GetParam();
  std::vector<std::optional<ResumePoint>> returned;
  int runs = 0;
  h.run([&](Console& c) {
    c.penOn();
    c.setPenHandler([&]() -> std::optional<ResumePoint> {
      ++runs;
      return named;
    });
    while (runs < 2) {
      const int before = runs;
      const auto got = c.checkEvents();
      if (runs > before) {
        returned.push_back(got);
        EXPECT_EQ(console::consoleState(c).pen.trap.state, PenTrapState::on);
      } else {
        EXPECT_FALSE(got) << "a check that ran nothing goes on";
      }
    }
    c.penOff();
  });
  EXPECT_EQ(returned, (std::vector<std::optional<ResumePoint>>{named, named}));
}

INSTANTIATE_TEST_SUITE_P(Table, HandlerEndThreaded,
                         ::testing::Values(std::optional<ResumePoint>{}, std::optional<ResumePoint>{ResumePoint{7}}),
                         testing_support::namedCases([](const std::optional<ResumePoint>& c) {
                           return c ? "resume_" + std::to_string(c->id) : std::string("go_on");
                         }));

TEST(LightPenThreaded, AHandlerThatSwitchesThePenOffIsNotRunAgain) {
  HeadlessConsole h;
  h.platform.after(seconds(0.5)).touch(5, 10).touch(6, 10);
  int runs = 0;
  h.run([&](Console& c) {
    c.penOn();
    c.setPenHandler([&]() -> std::optional<ResumePoint> {
      ++runs;
      c.penOff();
      return std::nullopt;
    });
    checkUntil(c, start + seconds(3));
    EXPECT_EQ(console::consoleState(c).pen.trap.state, PenTrapState::off);
  });
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(h.platform.penTracked());
}

TEST(LightPenThreaded, APressBeforeTheHandlerIsRegisteredIsDispatchedOnceItIs) {
  HeadlessConsole h;
  h.platform.after(seconds(0.5)).touch(5, 10);
  int runs = 0;
  h.run([&](Console& c) {
    c.penOn();
    checkUntil(c, start + seconds(1.5));
    EXPECT_TRUE(console::consoleState(c).pen.trap.pending);
    c.setPenHandler([&]() -> std::optional<ResumePoint> {
      ++runs;
      return std::nullopt;
    });
    EXPECT_EQ(runs, 0) << "dispatched by a check, not by the registration";
    c.checkEvents();
    EXPECT_EQ(runs, 1);
    c.penOff();
  });
}

TEST(LightPenThreaded, TheSamplerStopsWhenTheProgramEnds) {
  HeadlessConsole h;
  h.platform.after(seconds(0.5)).touch(5, 10);
  h.run([&](Console& c) {
    c.penOn();
    EXPECT_TRUE(console::consoleState(c).pen.clockHook);
    c.endProgram(0);
  });
  EXPECT_FALSE(console::consoleState(h.con).pen.clockHook);
  EXPECT_FALSE(h.platform.penTracked());
  EXPECT_EQ(console::consoleState(h.con).pen.trap.state, PenTrapState::off);
}

// The idle rule: a waiting loop on the check sleeps to the next tick after a
// long run of empty checks, so that a second of waiting is about 18 runs; the
// checks before the steps of a flow, with output between them, never sleep.
TEST(LightPenThreaded, AWaitingLoopSleepsAndAFlowDoesNot) {
  HeadlessConsole h;
  int passes = 0;
  Micros flowTook = -1;
  h.run([&](Console& c) {
    c.penOn();
    const Micros from = console::consoleState(c).platform->now();
    for (int i = 0; i < 500; ++i) {
      c.checkEvents();
      c.locate(1 + i % 20, 1);
      c.checkEvents();
      c.printString("x", console::PrintEnd::stay);
    }
    flowTook = console::consoleState(c).platform->now() - from;
    const Micros until = from + seconds(1);
    while (console::consoleState(c).platform->now() < until) {
      c.checkEvents();
      ++passes;
    }
    c.penOff();
  });
  EXPECT_EQ(flowTook, 0);
  EXPECT_GE(passes, 18 * console::idleRun);
  EXPECT_LE(passes, 19 * console::idleRun);
}

TEST(LightPenThreaded, WithThePenOffTheCheckDoesNothing) {
  HeadlessConsole h;
  h.platform.after(seconds(0.5)).touch(5, 10);
  int runs = 0;
  h.run([&](Console& c) {
    c.setPenHandler([&]() -> std::optional<ResumePoint> {
      ++runs;
      return std::nullopt;
    });
    checkUntil(c, start + seconds(2));
    EXPECT_EQ(c.penQuery(0), 0);
    EXPECT_EQ(c.penQuery(8), 0);
  });
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(h.platform.penTracked());
}

}  // namespace

namespace {

// A touch queued for a handler that is then taken away stays pending, as with
// the trap on and no handler, and goes to the next handler set.
TEST(LightPenThreaded, NoHandlerLeavesAQueuedTouchPending) {
  HeadlessConsole h;
  h.platform.after(seconds(0.5)).touch(5, 10);
  std::vector<Seen> seen;
  std::optional<ResumePoint> withNone = ResumePoint{-1};
  h.run([&](Console& c) {
    const auto handler = [&]() -> std::optional<ResumePoint> {
      seen.push_back(seenNow(c));
      return std::nullopt;
    };
    c.penOn();
    checkUntil(c, start + seconds(1.5));  // no handler yet: the touch is pending
    c.setPenHandler(handler);             // queued for it
    c.setPenHandler({});
    withNone = c.checkEvents();
    EXPECT_TRUE(seen.empty());
    c.setPenHandler(handler);
    c.checkEvents();
    c.penOff();
  });
  EXPECT_EQ(withNone, std::nullopt);
  EXPECT_EQ(seen, (std::vector<Seen>{{5, 10, 5, 10}}));
}

}  // namespace
