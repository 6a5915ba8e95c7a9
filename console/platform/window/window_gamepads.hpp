// The gamepads SDL knows as game controllers, as the keyboard: each pad that
// is there at the start or plugged in later is opened, and its D-pad, left
// stick and face buttons make PC keys (platform/pad_keys.hpp). A pad pulled
// out lets go of what it held.
#pragma once

#include <SDL.h>

#include <map>
#include <optional>

#include "platform/key_buffer.hpp"
#include "platform/pad_keys.hpp"

namespace console::platform::window {

class WindowGamepads {
 public:
  WindowGamepads() = default;
  ~WindowGamepads();
  WindowGamepads(const WindowGamepads&) = delete;
  WindowGamepads& operator=(const WindowGamepads&) = delete;

  // Starts SDL's game controllers; SDL then reports the pads already there as plugged in.
  void start();
  // Takes an event of a pad; false for any other event. Keys made go into keys.
  bool handle(const SDL_Event& event, Micros now, KeyBuffer& keys);
  // The held arrows' repeats that have come due.
  void repeat(Micros now, KeyBuffer& keys);
  // When a held arrow next repeats.
  std::optional<Micros> nextRepeat() const;
  // How many pads are open.
  std::size_t count() const { return pads_.size(); }

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    PadKeys keys;
    Sint16 x = 0;
    Sint16 y = 0;
  };
  bool started_ = false;
  std::map<SDL_JoystickID, Pad> pads_;
};

}  // namespace console::platform::window
