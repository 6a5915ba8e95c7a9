// Keys typed ahead wait in the keyboard's buffer, 15 at most as on the PC: a
// held key cannot pile up keys for seconds ahead of the next one typed.
#include <gtest/gtest.h>

#include "keyboard_script.hpp"
#include "support/case_names.hpp"
#include "support/headless_console.hpp"

namespace {

using console::KeyString;
using console::platform::Micros;
using testing_support::HeadlessConsole;
using testing_support::seconds;
using namespace keyboard_script;

const KeyString rightKey{'\0', 77};
const KeyString upKey{'\0', 72};

struct HeldCase {
  int ticksPerRead;  // the game's pace: one key read per this many clock ticks
  double heldSeconds;
};

class HeldKey : public ::testing::TestWithParam<HeldCase> {};

// Right held at 30 a second, then let go; Up a moment later. The game reads one
// key per step, each step waiting for clock ticks, as the maze chase does.
TEST_P(HeldKey, DelaysTheNextKeyByAtMostFifteenReads) {
  const HeldCase c = GetParam();
  HeadlessConsole h;
  const Micros start = h.platform.now() + seconds(0.5);
  const int held = static_cast<int>(c.heldSeconds * 30);
  for (int i = 0; i < held; ++i) h.platform.at(start + seconds(i / 30.0)).press(right);
  const Micros upAt = start + seconds(c.heldSeconds) + seconds(0.3);
  h.platform.at(upAt).press(up);

  int readsSinceUp = 0;
  int rights = 0;
  bool gotUp = false;
  h.run([&](console::Console& con) {
    for (;;) {
      for (int t = 0; t < c.ticksPerRead; ++t) {
        const float reading = con.secondsSinceMidnight();
        while (con.secondsSinceMidnight() == reading) {
        }
      }
      const KeyString key = con.pollKey();
      if (h.platform.now() >= upAt) ++readsSinceUp;
      if (key == rightKey) ++rights;
      if (key == upKey) {
        gotUp = true;
        return;
      }
      if (h.platform.now() > upAt + seconds(30)) return;
    }
  });
  EXPECT_TRUE(gotUp);
  EXPECT_LE(readsSinceUp, 15);
  EXPECT_GT(rights, 0);
  EXPECT_TRUE(h.platform.bells().empty()) << "a full buffer loses keys silently";
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeldKey,
    ::testing::Values(HeldCase{1, 1.0}, HeldCase{1, 5.0}, HeldCase{3, 2.0}, HeldCase{5, 2.0}, HeldCase{5, 10.0}),
    testing_support::namedCases(
        [](const HeldCase& c) { return "read_every_" + std::to_string(c.ticksPerRead) + "_ticks"; }));

// Keys typed one by one while the program does not read: the first 15 wait, the rest are lost.
TEST(TypeAhead, AKeyTypedIntoAFullBufferIsLost) {
  HeadlessConsole h;
  const std::string typed = "abcdefghijklmnopqrst";
  for (char ch : typed) h.platform.type(std::string(1, ch)).after(seconds(0.1));
  std::string got;
  h.run([&](console::Console& con) {
    const float start = con.secondsSinceMidnight();
    while (con.secondsSinceMidnight() < start + 3) {
    }
    for (KeyString key = con.pollKey(); !key.empty(); key = con.pollKey()) got += key;
  });
  EXPECT_EQ(got, typed.substr(0, 15));
  EXPECT_EQ(h.platform.keysLeft(), 0u);
  EXPECT_TRUE(h.platform.bells().empty());
}

}  // namespace
