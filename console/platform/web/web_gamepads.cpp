/*
 * Turns gamepad readings into keys, paced by the clock ticks. poll fetches the readings and take
 * compares them with held_, so that a slot's PadKeys hears of a button when it changes, while the
 * stick and the repeat are passed on at every reading.
 */
#include "platform/web/web_gamepads.hpp"

#include "platform/clock_ticks.hpp"
#include "platform/web/web_page_calls.hpp"

namespace console::platform::web {

void WebGamepads::setConnected(bool connected) {
  connected_ = connected;
  nextPoll_ = 0;  // read at once
}

std::optional<Micros> WebGamepads::nextPoll() const {
  if (!connected_) return std::nullopt;
  return nextPoll_;
}

void WebGamepads::poll(Micros now, KeyBuffer& keys) {
  // With no pad left, what the last ones held is let go.
  if (!connected_) {
    // Default readings have buttons at -1, so take releases each held slot once and the next call
    // finds them all at -1.
    if (held_ != std::array<int, slots>{-1, -1, -1, -1}) take({}, now, keys);
    return;
  }
  if (now < nextPoll_) return;
  nextPoll_ = nextTickAt(now);
  std::array<Reading, slots> readings{};
#ifdef __EMSCRIPTEN__
  std::array<int, 3 * slots> raw{};
  web_read_gamepads(raw.data());
  for (int i = 0; i < slots; ++i) readings[i] = Reading{raw[3 * i], raw[3 * i + 1], raw[3 * i + 2]};
#endif
  take(readings, now, keys);
}

void WebGamepads::take(const std::array<Reading, slots>& readings, Micros now, KeyBuffer& keys) {
  for (int slot = 0; slot < slots; ++slot) {
    PadKeys& pad = pads_[slot];
    const Reading& r = readings[slot];
    if (r.buttons < 0) {
      if (held_[slot] >= 0) pad.release();
      held_[slot] = -1;
      continue;
    }
    // A slot just connected counts as having nothing held. From 0b01 to 0b11, bit 1 alone is
    // reported.
    const int was = held_[slot] < 0 ? 0 : held_[slot];
    for (int bit = 0; bit < padButtonCount; ++bit) {
      const bool down = (r.buttons & (1 << bit)) != 0;
      if (down != ((was & (1 << bit)) != 0)) pad.button(static_cast<PadButton>(bit), down, now, keys);
    }
    held_[slot] = r.buttons;
    pad.stick(r.x / 10000.0, r.y / 10000.0, now, keys);
    pad.repeat(now, keys);
  }
}

}  // namespace console::platform::web
