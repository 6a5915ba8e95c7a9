// A whole window program under a real Wayland compositor with no X server:
// it opens, shows its title screen, takes a key and ends cleanly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console_state.hpp"
#include "pegsol/pegsol.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/picture_painter.hpp"
#include "platform/picture_scaler.hpp"
#include "platform/window/window_layout.hpp"
#include "support/temp_folder.hpp"
#include "sway_compositor.hpp"

#ifdef WINDOW_PROGRAM

extern char** environ;

namespace console::platform::window {
namespace {

using wayland_test::Placed;
using wayland_test::SwayCompositor;

struct StopAtFirstWait : RunStopped {};

// pegsol's screen as the console hands it to a backend, made into the
// picture: after the keys, once it has waited a while for more, or at its end.
std::vector<std::uint32_t> pegsolPicture(std::string_view keys) {
  auto owned = std::make_unique<HeadlessPlatform>();
  HeadlessPlatform& platform = *owned;
  platform.type(keys);
  Console con(std::move(owned));
  const auto picture = [&] {
    const ConsoleState& state = consoleState(con);
    DisplayFrame frame = platform.lastFrame();
    frame.cells = state.screen.cells.data();
    frame.pixels = state.graphics.pixels.data();
    frame.cellText = state.graphics.cellText.data();
    return composePicture(frame, true);
  };
  std::vector<std::uint32_t> shown;
  const Micros start = platform.now();
  platform.whenOutOfKeys([&] {
    // Once the screen has stood a while, all of it is drawn.
    if (platform.now() - start < seconds(10)) return;
    shown = picture();
    throw StopAtFirstWait{};
  });
  try {
    con.run(pegsol::runPegsol);
    shown = picture();
  } catch (const StopAtFirstWait&) {
  }
  return shown;
}

// The window program with the compositor's settings and no X display; its
// output into files of the temporary folder.
class Program {
 public:
  Program(const SwayCompositor& sway, const std::string& folder) : err_(folder + "/stderr") {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
          entry.rfind("SDL_VIDEODRIVER=", 0) == 0 || entry.rfind("XDG_RUNTIME_DIR=", 0) == 0 ||
          entry.rfind("LSAN_OPTIONS=", 0) == 0) {
        continue;
      }
      env.push_back(entry);
    }
    for (const std::string& s : sway.clientSettings()) env.push_back(s);
    // Under the leak checker: SDL 2.26's Wayland keyboard keeps an xkbcommon
    // state for every keymap the compositor sends, and the libraries it loads
    // and unloads at the end (libdecor) leave what they allocated. None of it
    // is the program's; the rest of its code is checked for leaks on X11.
    env.push_back("LSAN_OPTIONS=detect_leaks=0");
    std::vector<char*> envp;
    for (auto& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (folder + "/stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    char program[] = WINDOW_PROGRAM;
    char* argv[] = {program, nullptr};
    if (posix_spawn(&pid_, program, &actions, nullptr, argv, envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Program() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool started() const { return pid_ > 0; }
  // The wait status once it has ended within the time given; -1 if it has not.
  int endedWithin(std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return status;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }
  std::string errors() const {
    std::ifstream in(err_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  pid_t pid_ = -1;
  std::string err_;
};

// Waits, within a generous while, for something the compositor shows.
template <typename Done>
bool within(std::chrono::seconds limit, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST(WaylandWindow, PegsolShowsItsTitleTakesAKeyAndEndsCleanly) {
  SwayCompositor sway(1024, 768);
  if (!sway.ready()) GTEST_SKIP() << "no Wayland compositor to test on: " << sway.whyNot();
  const testing_support::TempFolder folder("wayland-window");
  Program program(sway, folder.string());
  ASSERT_TRUE(program.started());

  Placed placed;
  ASSERT_TRUE(within(std::chrono::seconds(30), [&] { return findWindow(sway, "pegsol-window", placed); }))
      << "no window came up: " << program.errors();

  // The screen, scaled into the window as the compositor shows it (the
  // compositor may size the window again after it first shows).
  std::size_t differing = 0;
  const auto shows = [&](const std::vector<std::uint32_t>& picture, const std::string& title) {
    int width = 0;
    int height = 0;
    const auto screen = sway.screenshot(width, height);
    if (screen.empty() || !findWindow(sway, title, placed)) return false;
    PictureScaler scaler;
    scaler.setArea(pictureArea(placed.width, placed.height));
    std::vector<std::uint32_t> expected(static_cast<std::size_t>(placed.width) * placed.height, 0);
    scaler.draw(picture, PictureRect{0, 0, 640, 200}, expected.data(), placed.width);
    const PixelRect area = scaler.area();
    if (placed.x + placed.width > width || placed.y + placed.height > height) return false;
    differing = 0;
    for (int y = area.y; y < area.y + area.height; ++y) {
      for (int x = area.x; x < area.x + area.width; ++x) {
        const std::uint32_t seen = screen[static_cast<std::size_t>((placed.y + y) * width + placed.x + x)];
        differing += seen != (expected[static_cast<std::size_t>(y * placed.width + x)] & 0xFFFFFF);
      }
    }
    return differing == 0;
  };
  const std::vector<std::uint32_t> title = pegsolPicture("");
  ASSERT_EQ(title.size(), 640u * 200u);
  EXPECT_TRUE(within(std::chrono::seconds(20), [&] { return shows(title, "pegsol-window"); }))
      << differing << " of the picture's window pixels differ from the title screen";

  // Esc leaves the title for the closing notice; the window then waits for a key.
  sway.run("wtype -k Escape");
  const std::string ended = "pegsol-window (ended: press a key to close)";
  EXPECT_TRUE(within(std::chrono::seconds(20), [&] { return findWindow(sway, ended, placed); }));
  // The notice, drawn over the title by the changed cells alone.
  const std::vector<std::uint32_t> notice = pegsolPicture("\x1b");
  ASSERT_EQ(notice.size(), 640u * 200u);
  ASSERT_NE(notice, title);
  EXPECT_TRUE(within(std::chrono::seconds(20), [&] { return shows(notice, ended); }))
      << differing << " of the picture's window pixels differ from the closing notice";
  sway.run("wtype -k Return");
  const int status = program.endedWithin(std::chrono::seconds(20));
  ASSERT_NE(status, -1) << "the program did not end";
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(program.errors(), "");
}

}  // namespace
}  // namespace console::platform::window

#endif  // WINDOW_PROGRAM
