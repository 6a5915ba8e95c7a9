// The 255-character limit, typed-ahead batches of 16, and any key sequence
// keeping the entry within the limit.
#include <gtest/gtest.h>

#include <random>

#include "keyboard_script.hpp"
#include "support/headless_console.hpp"

namespace {

using namespace keyboard_script;
using testing_support::HeadlessConsole;
using testing_support::seconds;

// Types text one key at a time, each after a pause, so that no two keys form a batch.
void typeSlowly(console::platform::HeadlessPlatform& p, const std::string& text) {
  for (char c : text) p.after(seconds(0.1)).type(std::string(1, c));
}

struct LimitCase {
  const char* name;
  Script after255;   // keys pressed one by one once the entry holds 255 'a'
  std::string tail;  // the entry's end after them (its first 255 - size are 'a')
  int beeps;
};

std::ostream& operator<<(std::ostream& out, const LimitCase& c) { return out << c.name; }

class AtTheLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(AtTheLimit, RefusesWhatWouldLengthenTheEntry) {
  HeadlessConsole h;
  // 255 in batches of 16 (15 full ones and one of 15) all fit.
  h.platform.type(std::string(255, 'a'));
  for (const Part& part : GetParam().after255) {
    h.platform.after(seconds(0.1));
    typeScript(h.platform, {part});
  }
  h.platform.after(seconds(0.1)).type("\r");
  std::string entry;
  h.run([&](console::Console& c) { entry = c.inputLine(""); });
  ASSERT_EQ(entry.size(), 255u);
  EXPECT_EQ(entry.substr(255 - GetParam().tail.size()), GetParam().tail);
  EXPECT_EQ(entry.substr(0, 255 - GetParam().tail.size()), std::string(255 - GetParam().tail.size(), 'a'));
  EXPECT_EQ(static_cast<int>(h.platform.bells().size()), GetParam().beeps);
}

INSTANTIATE_TEST_SUITE_P(Table, AtTheLimit,
                         ::testing::Values(LimitCase{"The256thCharacterBeeps", {"b"}, "a", 1},
                                           LimitCase{"RightAtTheEndBeeps", {right}, "a", 1},
                                           LimitCase{"TabAtTheEndBeeps", {"\t"}, "a", 1},
                                           LimitCase{"InsertingBeeps", {home, ins, "b"}, "a", 1},
                                           LimitCase{"OverwritingInsideIsFine", {left, left, "bc"}, "bc", 0},
                                           LimitCase{"OverwritingPastTheEndBeeps", {left, "bc"}, "a", 1},
                                           LimitCase{"AfterADeleteOneMoreFits", {"\b", "x", "y"}, "x", 1}),
                         [](const ::testing::TestParamInfo<LimitCase>& test) { return std::string(test.param.name); });

TEST(TypedAhead, ABatchThatWouldPassTheLimitIsRefusedWholeWithOneBeep) {
  HeadlessConsole h;
  h.platform.type(std::string(250, 'a')).after(seconds(1)).type("bcdefghijk").after(seconds(1)).type("\r");
  std::string entry;
  h.run([&](console::Console& c) { entry = c.inputLine(""); });
  EXPECT_EQ(entry, std::string(250, 'a'));
  EXPECT_EQ(h.platform.bells().size(), 1u);
}

TEST(TypedAhead, KeysTypedOneByOneFillUpToTheLimit) {
  HeadlessConsole h;
  h.platform.type(std::string(250, 'a'));
  typeSlowly(h.platform, "bcdefghijk\r");
  std::string entry;
  h.run([&](console::Console& c) { entry = c.inputLine(""); });
  EXPECT_EQ(entry, std::string(250, 'a') + "bcdef");
  EXPECT_EQ(h.platform.bells().size(), 5u);
}

TEST(TypedAhead, BatchesHoldSixteenKeys) {
  HeadlessConsole h;
  // 240 typed one batch at a time, then 20 at once: 16 would pass 255, the last 4 do not.
  for (int i = 0; i < 15; ++i) h.platform.type(std::string(16, 'a')).after(seconds(0.5));
  h.platform.type("0123456789ABCDEFwxyz").after(seconds(0.5)).type("\r");
  std::string entry;
  h.run([&](console::Console& c) { entry = c.inputLine(""); });
  EXPECT_EQ(entry, std::string(240, 'a') + "wxyz");
  EXPECT_EQ(h.platform.bells().size(), 1u);
}

// Any key sequence, typed ahead or one by one, keeps the entry at 255 characters or fewer.
TEST(TypedAhead, RandomKeysNeverPassTheLimit) {
  std::mt19937 random(12345);
  const Key keys[] = {home, end, left, right, ins, del, ctrlLeft, ctrlRight, ctrlEnd, up, f1, {0, 76}};
  for (int run = 0; run < 20; ++run) {
    HeadlessConsole h;
    for (int i = 0; i < 1500; ++i) {
      const unsigned pick = random() % 100;
      if (pick < 70) {
        // Any character but Enter, Ctrl-C and Esc (which would end or empty the entry).
        std::uint8_t c = static_cast<std::uint8_t>(1 + random() % 255);
        if (c == 13 || c == 3 || c == 27 || c == 21) c = 'q';
        h.platform.press(Key{c, 0});
      } else {
        h.platform.press(keys[random() % std::size(keys)]);
      }
      if (random() % 10 == 0) h.platform.after(seconds(0.05));
    }
    h.platform.type("\r");
    std::string entry;
    h.run([&](console::Console& c) {
      c.locate(static_cast<int>(1 + random() % 25), static_cast<int>(1 + random() % 80));
      entry = c.inputLine("");
    });
    EXPECT_LE(entry.size(), 255u);
    EXPECT_EQ(entry.find('\0'), std::string::npos);
  }
}

}  // namespace
