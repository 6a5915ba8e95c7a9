// X servers for the window tests: Xvfb on a display number it picks itself,
// openbox to frame windows on it, and the environment a window program meets there.
#pragma once

#include <sys/types.h>

#include <string>

namespace xvfb_server {

// Starts a program with its output on /dev/null and closeFd closed in it; -1 when it cannot start.
pid_t spawnQuietly(const char* const argv[], int closeFd = -1);
// Ends a program started so, and waits for it.
void stop(pid_t pid);

// An Xvfb server of a given screen size. It does not reset when its last
// client leaves, so that a keymap loaded into it stays for the next one.
class Xvfb {
 public:
  Xvfb(int width, int height);
  ~Xvfb() { stop(pid_); }
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// Openbox, a small window manager that frames each window with a title bar,
// on a display whose environment is already set.
class Openbox {
 public:
  explicit Openbox(const std::string& display);
  ~Openbox() { stop(pid_); }
  Openbox(const Openbox&) = delete;
  Openbox& operator=(const Openbox&) = delete;
  bool ready() const { return ready_; }

 private:
  pid_t pid_ = -1;
  bool ready_ = false;
};

// The environment a window program meets on that display, for as long as this lives.
struct OnDisplay {
  explicit OnDisplay(const std::string& display);
  ~OnDisplay();
  OnDisplay(const OnDisplay&) = delete;
  OnDisplay& operator=(const OnDisplay&) = delete;
  std::string saved;
};

}  // namespace xvfb_server
