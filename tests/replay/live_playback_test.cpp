// Playing a replay back at its recorded pace, on a machine's clock (here the
// headless one): the wait for each reading, Space to pause and go on, + and -
// to double and halve the speed, Esc to stop.
#include <gtest/gtest.h>

#include "platform/headless/headless_platform.hpp"
#include "replay/live_playback.hpp"

using console::platform::HeadlessPlatform;
using console::platform::Micros;
using console::platform::seconds;
using console::platform::replay::LivePacer;
using console::platform::replay::PlaybackStopped;

namespace {

constexpr Micros recorded = seconds(1000);  // when the recording began, on its own clock

struct Case {
  const char* what;
  std::function<void(HeadlessPlatform&)> keys;
  double reachedAfter;  // seconds on the machine's clock until the reading 10 s in
};

TEST(LivePlayback, WaitsForEachReadingAtThePaceTheKeysSet) {
  const Case cases[] = {
      {"recorded pace", [](HeadlessPlatform&) {}, 10},
      {"+ doubles", [](HeadlessPlatform& p) { p.type("+"); }, 5},
      {"+ twice", [](HeadlessPlatform& p) { p.type("++"); }, 2.5},
      {"- halves", [](HeadlessPlatform& p) { p.type("-"); }, 20},
      {"+ after 4 s", [](HeadlessPlatform& p) { p.after(seconds(4)).type("+"); }, 7},
      {"paused from 2 s to 5 s", [](HeadlessPlatform& p) { p.after(seconds(2)).type(" ").after(seconds(3)).type(" "); },
       13},
      {"other keys are the replay's business", [](HeadlessPlatform& p) { p.after(seconds(1)).type("ax\r"); }, 10},
  };
  for (const Case& c : cases) {
    HeadlessPlatform machine(seconds(50));
    c.keys(machine);
    LivePacer pacer(machine, recorded);
    pacer.waitFor(recorded + seconds(1));
    pacer.waitFor(recorded + seconds(10));
    EXPECT_NEAR(static_cast<double>(machine.now() - seconds(50)) / 1e6, c.reachedAfter, 0.06) << c.what;
  }
}

TEST(LivePlayback, EscStops) {
  HeadlessPlatform machine(seconds(50));
  machine.after(seconds(3)).type("\x1b");
  LivePacer pacer(machine, recorded);
  EXPECT_THROW(pacer.waitFor(recorded + seconds(10)), PlaybackStopped);
  EXPECT_LT(machine.now(), seconds(54));
}

}  // namespace
