/*
 * Starts SDL's video on one of the displays the environment names, trying X11 before Wayland
 * unless SDL_VIDEODRIVER has chosen. Each attempt runs with stderr silenced, and the first that
 * succeeds returns at once. Reasons for failure are gathered along the way and thrown as a single
 * WindowError, after SDL has been released.
 */
#include "platform/window/video_start.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/window/window_platform.hpp"

namespace console::platform::window {

namespace {

// An unset variable and an empty one look the same to the callers.
std::string setting(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

const char* const whatToDo =
    "start it on the desktop (where DISPLAY or WAYLAND_DISPLAY names the running display), or play the game in a "
    "terminal";

}  // namespace

QuietStderr::QuietStderr() {
  // Text buffered earlier must go out before descriptor 2 is turned away.
  std::fflush(stderr);
  // The copy is numbered 3 or higher, clear of the standard streams. Without a copy stderr is left
  // alone, since it could not be put back.
  saved_ = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
  const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved_ >= 0 && nowhere >= 0) ::dup2(nowhere, 2);
  if (nowhere >= 0) ::close(nowhere);
}

QuietStderr::~QuietStderr() {
  if (saved_ < 0) return;
  // Flushes while descriptor 2 still leads nowhere; otherwise buffered chatter would appear once
  // stderr is back.
  std::fflush(stderr);
  ::dup2(saved_, 2);
  ::close(saved_);
}

void releaseVideo() {
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // Zero asks for all subsystems, so SDL shuts down only when none is left, the gamepads'
  // included.
  if (SDL_WasInit(0) == 0) SDL_Quit();
}

void startVideo() {
  const std::string chosen = setting("SDL_VIDEODRIVER");
  if (!chosen.empty()) {
    {
      const QuietStderr quiet;
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return;
    }
    releaseVideo();
    throw WindowError("cannot open a window: SDL_VIDEODRIVER=" + chosen +
                      " names a video driver that does not start here; unset it to let the game find the "
                      "desktop's X11 or Wayland display");
  }
  const std::string x11 = setting("DISPLAY");
  const std::string wayland = setting("WAYLAND_DISPLAY");
  if (x11.empty() && wayland.empty()) {
    throw WindowError(std::string("no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set): ") +
                      whatToDo);
  }
  std::string failed;
  const auto fail = [&](const std::string& why) { failed += (failed.empty() ? "" : "; ") + why; };
  if (!x11.empty()) {
    // The hint has to come before the start, when SDL picks its driver.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    {
      const QuietStderr quiet;
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return;
    }
    fail("the X display " + x11 + " does not answer");
  }
  if (!wayland.empty()) {
    const std::string runtime = setting("XDG_RUNTIME_DIR");
    if (wayland.front() != '/' && runtime.empty()) {
      // Wayland finds its socket there, and would complain on stderr of its own.
      fail("the Wayland display " + wayland + " cannot be looked for, as XDG_RUNTIME_DIR is not set");
    } else {
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
      {
        const QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return;
      }
      // A relative name is joined to the runtime directory: wayland-0 under /run/user/1000 is
      // /run/user/1000/wayland-0.
      const std::string socket = wayland.front() == '/' ? wayland : runtime + "/" + wayland;
      fail("the Wayland display " + socket + " does not answer");
    }
  }
  releaseVideo();
  throw WindowError("cannot open a window (" + failed + "): " + whatToDo);
}

}  // namespace console::platform::window
