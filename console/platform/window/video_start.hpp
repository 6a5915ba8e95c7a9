// Starting SDL's video on the display the desktop names, X11's or Wayland's,
// with failures said in the game's words and the libraries' own chatter kept
// off the player's terminal.
#pragma once

#include <string>

namespace console::platform::window {

// Starts SDL's video subsystem: on the driver SDL_VIDEODRIVER names, else on
// X11 where DISPLAY is set, else on Wayland. Throws WindowError saying what
// was tried and what to do.
void startVideo();

// Stops SDL's video again; with nothing else of SDL in use, SDL lets go of
// what it holds besides (its session-bus link).
void releaseVideo();

// While one lives, whatever a library writes to stderr goes nowhere (the
// Wayland decoration library says on stderr that it has no plugins).
class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace console::platform::window
