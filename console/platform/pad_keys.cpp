/*
 * Turns gamepad buttons and stick positions into keys pushed into the keyboard's buffer. Both meet
 * in arrowDown and arrowUp, which share one repeating arrow, its source and its next due time. A
 * held arrow goes on typing only while the caller keeps calling repeat(); nextRepeat() tells when
 * that is due.
 */
#include "platform/pad_keys.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/pc_keys.hpp"

namespace console::platform {

namespace {

bool isArrow(PadButton b) {
  return b == PadButton::up || b == PadButton::down || b == PadButton::left || b == PadButton::right;
}

// Two thresholds keep a wavering stick from pressing again and again: at 0.6 it presses an arrow,
// back at 0.3 it still holds it, at 0.2 it lets go.
constexpr double stickOn = 0.5;
constexpr double stickOff = 0.25;

}  // namespace

Key padKey(PadButton which) {
  switch (which) {
    case PadButton::up: return extendedKey(72);
    case PadButton::down: return extendedKey(80);
    case PadButton::left: return extendedKey(75);
    case PadButton::right: return extendedKey(77);
    case PadButton::south:
    case PadButton::start: return Key{13, 28};
    case PadButton::east:
    case PadButton::back: return Key{27, 1};
  }
  return Key{};
}

void PadKeys::arrowDown(PadButton arrow, Source source, Micros now, KeyBuffer& keys) {
  keys.push(padKey(arrow));
  repeating_ = arrow;
  repeatingSource_ = source;
  nextRepeat_ = now + padRepeatDelay;
}

void PadKeys::arrowUp(PadButton arrow, Source source) {
  // As on the keyboard, letting go of the repeating key stops the repeat,
  // even while another is still held.
  if (repeating_ == arrow && repeatingSource_ == source) {
    // With up held on both the pad and the stick, only the source that pressed last ends the
    // repeat.
    repeating_.reset();
    repeatingSource_ = Source::none;
  }
}

void PadKeys::button(PadButton which, bool down, Micros now, KeyBuffer& keys) {
  bool& held = held_[static_cast<std::size_t>(which)];
  // A repeated report of the same state must not type the key again or restart the repeat delay.
  if (held == down) return;
  held = down;
  if (isArrow(which)) {
    if (down) {
      arrowDown(which, Source::dpad, now, keys);
    } else {
      arrowUp(which, Source::dpad);
    }
  } else if (down) {
    keys.push(padKey(which));
  }
}

void PadKeys::stick(double x, double y, Micros now, KeyBuffer& keys) {
  std::optional<PadButton> arrow = stickArrow_;
  const double along = std::max(std::fabs(x), std::fabs(y));
  if (along < stickOff) {
    arrow.reset();
  } else if (along >= stickOn) {
    // The axis furthest out decides, so that a diagonal is one arrow.
    if (std::fabs(x) >= std::fabs(y)) {
      arrow = x < 0 ? PadButton::left : PadButton::right;
    } else {
      arrow = y < 0 ? PadButton::up : PadButton::down;
    }
  }
  if (arrow == stickArrow_) return;
  if (stickArrow_) arrowUp(*stickArrow_, Source::stick);
  stickArrow_ = arrow;
  if (arrow) arrowDown(*arrow, Source::stick, now, keys);
}

void PadKeys::repeat(Micros now, KeyBuffer& keys) {
  if (!repeating_ || now < nextRepeat_) return;
  // Repeats the program did not come for meanwhile filled the buffer; the rest are lost.
  const Micros due = (now - nextRepeat_) / padRepeatInterval + 1;
  for (Micros i = 0; i < std::min<Micros>(due, KeyBuffer::capacity); ++i) keys.push(padKey(*repeating_));
  // Whole intervals keep the rhythm: a call 2.5 intervals late finds 3 due, and the next falls
  // half an interval after now.
  nextRepeat_ += due * padRepeatInterval;
}

std::optional<Micros> PadKeys::nextRepeat() const {
  if (!repeating_) return std::nullopt;
  return nextRepeat_;
}

// Pushes no key; a button still held counts as newly pressed at its next down report.
void PadKeys::release() {
  held_ = {};
  stickArrow_.reset();
  repeating_.reset();
  repeatingSource_ = Source::none;
}

}  // namespace console::platform
