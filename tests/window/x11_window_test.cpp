// The window on a real X server (Xvfb, drawn in software): the first window's
// size on displays of three sizes, and what reaches the server's screen.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "platform/window/window_layout.hpp"
#include "platform/window/window_platform.hpp"
#include "x11_screen.hpp"

extern char** environ;

// Under the leak checker: libdbus keeps a buffer of the session-bus link that
// SDL's input methods open on X11 and close again.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace console::platform::window {
namespace {

// An Xvfb server of a given screen size on a display number it picks itself.
class Xvfb {
 public:
  Xvfb(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 1 /* O_WRONLY */, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    // The server writes its display number once it accepts clients (or nothing, if it fails).
    std::string number;
    char c;
    while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~Xvfb() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// The environment a window program meets on that display, for as long as this lives.
struct OnDisplay {
  explicit OnDisplay(const std::string& display) {
    if (const char* d = getenv("DISPLAY")) saved = d;
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("WAYLAND_DISPLAY");
  }
  ~OnDisplay() {
    if (saved.empty()) {
      unsetenv("DISPLAY");
    } else {
      setenv("DISPLAY", saved.c_str(), 1);
    }
  }
  std::string saved;
};

TEST(X11Window, FirstWindowIsTheLargestFourThirdsOnEachDisplay) {
  struct Case {
    int screenWidth, screenHeight, width, height;
  };
  // Xvfb has no panels and no window manager: the usable area is the screen.
  const Case cases[] = {{1280, 800, 1064, 798}, {1024, 768, 1024, 768}, {800, 600, 800, 600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screenWidth << " x " << c.screenHeight);
    Xvfb server(c.screenWidth, c.screenHeight);
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start (scripts/install-deps test installs it)";
    OnDisplay on(server.display());
    auto window = std::make_unique<WindowPlatform>("x11 test");
    int width = 0;
    int height = 0;
    window->readWindow(width, height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  }
}

TEST(X11Window, ChangedCellsReachTheServersScreen) {
  Xvfb server(1024, 768);
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start (scripts/install-deps test installs it)";
  OnDisplay on(server.display());
  auto window = std::make_unique<WindowPlatform>("x11 test");
  std::vector<std::uint8_t> cells(2 * 80 * 25);
  for (std::size_t i = 0; i < cells.size(); i += 2) {
    cells[i] = ' ';
    cells[i + 1] = 0x07;
  }
  DisplayFrame frame;
  frame.cells = cells.data();
  frame.border = 1;
  window->present(frame);
  cells[2 * (12 * 80 + 40)] = 0xDB;  // a full block, light red, at row 13, column 41
  cells[2 * (12 * 80 + 40) + 1] = 0x0C;
  window->present(frame);

  // What the server shows. The first window fills this screen, so window and
  // screen pixels are the same.
  int width = 0;
  int height = 0;
  const auto screen = x11_screen::readScreen(server.display(), width, height);
  ASSERT_EQ(screen.size(), 1024u * 768u);
  auto rgb = [&](int px, int py) { return screen[static_cast<std::size_t>(py * width + px)]; };
  const WindowRect area = window->pictureArea();
  const int blockX = area.x + static_cast<int>((40 * 8 + 4) * area.width / 640.0);
  const int blockY = area.y + static_cast<int>((12 * 8 + 4) * area.height / 200.0);
  EXPECT_EQ(rgb(blockX, blockY), pcColour(12) & 0xFFFFFF);
  EXPECT_EQ(rgb(blockX + 20, blockY), pcColour(0) & 0xFFFFFF);
  EXPECT_EQ(rgb(2, 2), pcColour(1) & 0xFFFFFF);
}

}  // namespace
}  // namespace console::platform::window
