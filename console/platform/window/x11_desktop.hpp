// What the X server a window is on offers besides drawing (kept apart: Xlib's
// macros clash with ordinary names).
#pragma once

#include <SDL.h>

namespace console::platform::window {

// Whether a window manager looks after the window, as full screen needs. Off
// X11 the display server always does.
bool windowManagerRunning(SDL_Window* window);

}  // namespace console::platform::window
