// The browser's gamepads: read only while one is connected, once a tick, and
// each reading's changes made into keys.
#include "platform/web/web_gamepads.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "console_state.hpp"
#include "platform/pc_keys.hpp"

namespace console::platform::web {
namespace {

using Readings = std::array<WebGamepads::Reading, WebGamepads::slots>;

std::vector<Key> taken(KeyBuffer& keys) {
  std::vector<Key> out;
  while (auto key = keys.take()) out.push_back(*key);
  return out;
}

int bit(PadButton b) { return 1 << static_cast<int>(b); }

TEST(WebGamepads, ReadOnlyWhileAPadIsConnectedAndThenAtEachTick) {
  WebGamepads pads;
  EXPECT_EQ(pads.nextPoll(), std::nullopt) << "no pad: never read";
  pads.setConnected(true);
  ASSERT_TRUE(pads.nextPoll().has_value());
  const Micros now = 9LL * 3600 * 1'000'000 + 1234;
  EXPECT_LE(*pads.nextPoll(), now) << "read at once";
  KeyBuffer keys;
  pads.poll(now, keys);
  EXPECT_EQ(pads.nextPoll(), nextTickAt(now));
  pads.setConnected(false);
  EXPECT_EQ(pads.nextPoll(), std::nullopt);
}

TEST(WebGamepads, EachReadingsChangesAreKeysPadByPad) {
  WebGamepads pads;
  KeyBuffer keys;
  Readings r{};
  r[0] = {0, 0, 0};
  r[2] = {0, 0, 0};
  pads.take(r, 0, keys);
  EXPECT_TRUE(taken(keys).empty());
  r[0].buttons = bit(PadButton::south);
  r[2].buttons = bit(PadButton::left);
  pads.take(r, 1000, keys);
  EXPECT_EQ(taken(keys), (std::vector<Key>{Key{13, 28}, extendedKey(75)}));
  // Still held a tick later: nothing new until the left arrow repeats.
  pads.take(r, 55'000, keys);
  EXPECT_TRUE(taken(keys).empty());
  pads.take(r, 1000 + padRepeatDelay, keys);
  EXPECT_EQ(taken(keys), std::vector<Key>{extendedKey(75)});
  // The first pad's stick pushed down; the third pad pulled out, its held arrow with it.
  r[0] = {0, 0, 9000};
  r[2] = {};
  pads.take(r, 600'000, keys);
  EXPECT_EQ(taken(keys), std::vector<Key>{extendedKey(80)});
  // Back again with its left arrow down: a new press.
  r[2] = {bit(PadButton::left), 0, 0};
  pads.take(r, 700'000, keys);
  EXPECT_EQ(taken(keys), std::vector<Key>{extendedKey(75)});
  r[0] = {bit(PadButton::back) | bit(PadButton::start), 0, 0};
  r[2] = {0, 0, 0};
  pads.take(r, 10'000'000, keys);
  EXPECT_EQ(taken(keys), (std::vector<Key>{Key{13, 28}, Key{27, 1}}));
}

}  // namespace
}  // namespace console::platform::web
