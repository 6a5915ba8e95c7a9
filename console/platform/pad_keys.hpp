// A gamepad as the PC keyboard: the D-pad and the left stick are the arrow
// keys, held as a key is held (the last one pressed repeats, into the
// keyboard's buffer and lost when it is full); A (the south button) and Start
// are Enter, B (east) and Back are Esc. The window and the browser hand in
// what their pads report; this makes the keys.
#pragma once

#include <array>
#include <optional>

#include "platform/key_buffer.hpp"
#include "platform/platform.hpp"

namespace console::platform {

enum class PadButton { up, down, left, right, south, east, start, back };
inline constexpr int padButtonCount = 8;

// A held key repeats as the PC keyboard's did by default: after half a second, then 10.9 a second.
inline constexpr Micros padRepeatDelay = 500'000;
inline constexpr Micros padRepeatInterval = 91'743;

class PadKeys {
 public:
  // A button went down or up at now.
  void button(PadButton which, bool down, Micros now, KeyBuffer& keys);
  // The left stick, each axis from -1 (left, up) to 1 (right, down). Past
  // half way it is an arrow; it lets go under a quarter, so that a stick
  // held near the edge does not chatter.
  void stick(double x, double y, Micros now, KeyBuffer& keys);
  // The arrow held last repeats when its time has come.
  void repeat(Micros now, KeyBuffer& keys);
  // When the held arrow next repeats, if one is held.
  std::optional<Micros> nextRepeat() const;
  // The pad has gone: nothing of it is held any more.
  void release();

 private:
  enum class Source { none, dpad, stick };
  void arrowDown(PadButton arrow, Source source, Micros now, KeyBuffer& keys);
  void arrowUp(PadButton arrow, Source source);

  std::array<bool, padButtonCount> held_{};
  std::optional<PadButton> stickArrow_;
  // The arrow that repeats, and which input holds it.
  std::optional<PadButton> repeating_;
  Source repeatingSource_ = Source::none;
  Micros nextRepeat_ = 0;
};

// The PC key a pad button stands for.
Key padKey(PadButton which);

}  // namespace console::platform
