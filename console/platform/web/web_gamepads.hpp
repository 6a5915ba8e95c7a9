// The browser's gamepads as the keyboard (platform/pad_keys.hpp): read from
// the page at the console's clock ticks while a pad is connected, not at all
// otherwise.
#pragma once

#include <array>
#include <optional>

#include "platform/key_buffer.hpp"
#include "platform/pad_keys.hpp"

namespace console::platform::web {

class WebGamepads {
 public:
  static constexpr int slots = 4;

  // The page says whether any pad is connected.
  void setConnected(bool connected);
  // Reads the pads when a tick has come since the last reading; keys made go into keys.
  void poll(Micros now, KeyBuffer& keys);
  // When the pads are next read, while one is connected.
  std::optional<Micros> nextPoll() const;

  // What one reading gave for a slot: the buttons held as bits in PadButton
  // order (-1 for no pad there) and the left stick in ten-thousandths.
  struct Reading {
    int buttons = -1;
    int x = 0;
    int y = 0;
  };
  // Takes one reading of all slots (the page's, or a test's).
  void take(const std::array<Reading, slots>& readings, Micros now, KeyBuffer& keys);

 private:
  bool connected_ = false;
  Micros nextPoll_ = 0;
  std::array<PadKeys, slots> pads_;
  std::array<int, slots> held_{-1, -1, -1, -1};
};

}  // namespace console::platform::web
