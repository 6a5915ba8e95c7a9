// A gamepad as the keyboard: arrows from the D-pad and the stick, held as a
// key is held; Enter and Esc from the face buttons, Start and Back.
#include "platform/pad_keys.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/pc_keys.hpp"

namespace console::platform {
namespace {

const Key right = extendedKey(77);
const Key left = extendedKey(75);
const Key up = extendedKey(72);
const Key down = extendedKey(80);
const Key enter{13, 28};
const Key esc{27, 1};

std::vector<Key> taken(KeyBuffer& keys) {
  std::vector<Key> out;
  while (auto key = keys.take()) out.push_back(*key);
  return out;
}

TEST(PadKeys, EachButtonIsItsKey) {
  struct Case {
    PadButton button;
    Key key;
  };
  const Case cases[] = {{PadButton::up, up},       {PadButton::down, down},   {PadButton::left, left},
                        {PadButton::right, right}, {PadButton::south, enter}, {PadButton::start, enter},
                        {PadButton::east, esc},    {PadButton::back, esc}};
  for (const Case& c : cases) {
    PadKeys pad;
    KeyBuffer keys;
    pad.button(c.button, true, 0, keys);
    pad.button(c.button, true, 1000, keys);  // told twice: still one press
    pad.button(c.button, false, 2000, keys);
    EXPECT_EQ(taken(keys), std::vector<Key>{c.key});
  }
}

TEST(PadKeys, AHeldArrowRepeatsAfterHalfASecondAndStopsWhenLetGo) {
  PadKeys pad;
  KeyBuffer keys;
  pad.button(PadButton::right, true, 0, keys);
  EXPECT_EQ(pad.nextRepeat(), padRepeatDelay);
  pad.repeat(padRepeatDelay - 1, keys);
  EXPECT_EQ(taken(keys).size(), 1u);
  pad.repeat(padRepeatDelay, keys);
  pad.repeat(padRepeatDelay + padRepeatInterval - 1, keys);
  EXPECT_EQ(taken(keys), std::vector<Key>{right});
  pad.repeat(padRepeatDelay + 3 * padRepeatInterval, keys);
  EXPECT_EQ(taken(keys), (std::vector<Key>{right, right, right}));
  pad.button(PadButton::right, false, padRepeatDelay + 3 * padRepeatInterval + 1, keys);
  EXPECT_EQ(pad.nextRepeat(), std::nullopt);
  pad.repeat(10 * padRepeatDelay, keys);
  EXPECT_TRUE(keys.empty());
}

TEST(PadKeys, FaceButtonsHeldDoNotRepeat) {
  PadKeys pad;
  KeyBuffer keys;
  pad.button(PadButton::south, true, 0, keys);
  EXPECT_EQ(pad.nextRepeat(), std::nullopt);
  pad.repeat(10 * padRepeatDelay, keys);
  EXPECT_EQ(taken(keys), std::vector<Key>{enter});
}

TEST(PadKeys, TheLastArrowPressedRepeatsAndLettingGoOfItStopsAll) {
  PadKeys pad;
  KeyBuffer keys;
  pad.button(PadButton::up, true, 0, keys);
  pad.button(PadButton::left, true, 100'000, keys);
  pad.repeat(100'000 + padRepeatDelay, keys);
  EXPECT_EQ(taken(keys), (std::vector<Key>{up, left, left}));
  // Letting go of the other one changes nothing; of the repeating one, stops it, as on a keyboard.
  pad.button(PadButton::up, false, 700'000, keys);
  EXPECT_TRUE(pad.nextRepeat().has_value());
  pad.button(PadButton::left, false, 700'000, keys);
  EXPECT_EQ(pad.nextRepeat(), std::nullopt);
}

TEST(PadKeys, TheStickIsAnArrowPastHalfWayUntilItFallsUnderAQuarter) {
  struct Step {
    double x, y;
    std::vector<Key> keys;
    bool held;  // an arrow held (and so repeating) after the step
  };
  // Right past half way; still held at 0.3; let go under 0.25; the axis furthest out decides.
  const Step steps[] = {{0.4, 0, {}, false},       {0.6, 0, {right}, true},  {0.3, 0.1, {}, true},
                        {0.2, 0, {}, false},       {0.55, 0, {right}, true}, {0, 0, {}, false},
                        {-0.7, 0.6, {left}, true}, {-0.5, -0.9, {up}, true}, {0, 1, {down}, true},
                        {0, 0, {}, false}};
  PadKeys pad;
  KeyBuffer keys;
  Micros now = 0;
  for (const Step& s : steps) {
    pad.stick(s.x, s.y, now += 1000, keys);
    EXPECT_EQ(taken(keys), s.keys) << s.x << ", " << s.y;
    EXPECT_EQ(pad.nextRepeat().has_value(), s.held) << s.x << ", " << s.y;
  }
  EXPECT_EQ(pad.nextRepeat(), std::nullopt);
}

TEST(PadKeys, AStickHeldFillsTheBufferAndTheRestIsLost) {
  PadKeys pad;
  KeyBuffer keys;
  pad.stick(0, -1, 0, keys);
  pad.repeat(60'000'000, keys);  // a minute with nobody reading
  EXPECT_EQ(keys.size(), KeyBuffer::capacity);
  taken(keys);
  pad.repeat(60'000'000 + padRepeatInterval, keys);
  EXPECT_EQ(taken(keys), std::vector<Key>{up}) << "then on at the rate again";
}

TEST(PadKeys, APadThatGoesLetsGoOfWhatItHeld) {
  PadKeys pad;
  KeyBuffer keys;
  pad.button(PadButton::down, true, 0, keys);
  pad.stick(1, 0, 0, keys);
  pad.release();
  EXPECT_EQ(pad.nextRepeat(), std::nullopt);
  taken(keys);
  // Pressed again after coming back, it is a new press.
  pad.button(PadButton::down, true, 1000, keys);
  EXPECT_EQ(taken(keys), std::vector<Key>{down});
}

}  // namespace
}  // namespace console::platform
