/*
 * Starts Xvfb and openbox as child processes and points DISPLAY at the server. Xvfb reports its
 * display number through a pipe, and the name made from it is what the other two types take. An
 * OnDisplay must be alive before an Openbox is built, because openbox learns its display from the
 * inherited environment.
 */
#include "xvfb_server.hpp"

#include <spawn.h>
#include <stdlib.h>
#include <unistd.h>

#include "support/child_waits.hpp"
#include "x11_screen.hpp"

extern char** environ;

namespace xvfb_server {

pid_t spawnQuietly(const char* const argv[], int closeFd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1 /* O_WRONLY */, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 1 /* O_WRONLY */, 0);
  if (closeFd >= 0) posix_spawn_file_actions_addclose(&actions, closeFd);
  pid_t pid = -1;
  // A failed spawn may leave pid unspecified, so it is set back to -1 for callers that test pid >
  // 0.
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

void stop(pid_t pid) { testing_support::endChild(pid, "a helper of the window tests"); }

Xvfb::Xvfb(int width, int height) {
  int fds[2];
  if (pipe(fds) != 0) return;
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const std::string fd = std::to_string(fds[1]);
  const char* argv[] = {"Xvfb", "-displayfd",   fd.c_str(),  "-noreset", "-screen",
                        "0",    screen.c_str(), "-nolisten", "tcp",      nullptr};
  pid_ = spawnQuietly(argv, fds[0]);
  // Once this copy of the write end is gone, a server that exits early shows up as end of file on
  // the pipe.
  close(fds[1]);
  // The server writes its display number once it accepts clients (or nothing, if it fails).
  const std::string number =
      pid_ > 0 ? testing_support::readLineWithin(fds[0], std::chrono::seconds(20), "Xvfb's display number") : "";
  close(fds[0]);
  // "7" becomes ":7"; display() stays empty if no number arrived.
  if (!number.empty()) display_ = ":" + number;
}

Openbox::Openbox(const std::string& display) {
  const char* argv[] = {"openbox", "--sm-disable", nullptr};
  pid_ = spawnQuietly(argv);
  ready_ = pid_ > 0 && x11_screen::managerAnswers(display);
}

OnDisplay::OnDisplay(const std::string& display) {
  if (const char* d = getenv("DISPLAY")) saved = d;
  setenv("DISPLAY", display.c_str(), 1);
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("WAYLAND_DISPLAY");
}

OnDisplay::~OnDisplay() {
  // Empty covers a DISPLAY that was unset or blank before; both end up unset.
  if (saved.empty()) {
    unsetenv("DISPLAY");
  } else {
    setenv("DISPLAY", saved.c_str(), 1);
  }
}

}  // namespace xvfb_server
