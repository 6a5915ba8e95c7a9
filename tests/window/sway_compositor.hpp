// A real Wayland compositor for the window tests: sway on its headless
// backend, drawing in software, with no X server beside it. Sway refuses to
// run as root, so under root it runs as the user nobody, in a runtime folder
// of its own that the test removes again.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "support/temp_folder.hpp"

namespace wayland_test {

class SwayCompositor {
 public:
  // Starts sway with one output of that size; ready() says whether it came
  // up, and why not when it did not.
  SwayCompositor(int width, int height);
  ~SwayCompositor();
  SwayCompositor(const SwayCompositor&) = delete;
  SwayCompositor& operator=(const SwayCompositor&) = delete;

  bool ready() const { return !display_.empty(); }
  const std::string& whyNot() const { return whyNot_; }
  // The settings a client needs: XDG_RUNTIME_DIR and WAYLAND_DISPLAY.
  std::vector<std::string> clientSettings() const;

  // Runs a command (through the shell) with the client settings and SWAYSOCK;
  // gives its standard output, empty on failure.
  std::string run(const std::string& command) const;

  // The output's pixels as 0xRRGGBB, row by row, read back with grim; empty on failure.
  std::vector<std::uint32_t> screenshot(int& width, int& height) const;

 private:
  void holdKeyboard();

  pid_t pid_ = -1;
  pid_t keyboard_ = -1;
  std::optional<testing_support::TempFolder> runtimeFolder_;
  std::string runtime_;
  std::string display_;
  std::string ipc_;
  std::string whyNot_;
};

// Where a window of that title stands on the output, from sway's own tree:
// its drawing area. False when no window has that title.
struct Placed {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};
bool findWindow(const SwayCompositor& sway, const std::string& title, Placed& placed);

}  // namespace wayland_test
