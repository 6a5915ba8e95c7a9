// A window program started where no window can open says so in one line and
// ends with exit code 2, as a terminal program does without a terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/replay_recording.hpp"
#include "support/temp_folder.hpp"

#ifdef WINDOW_PROGRAM

// Starts the window program as a child process with no usable display and checks its exit code and
// what it wrote. runWithout builds the environment, spawns the program, reads both its outputs
// until they close and only then collects the exit status. One test goes through the ways a
// display can be lacking; the other checks that a failed start with --record leaves an existing
// replay as it was. The tests are built only where WINDOW_PROGRAM, the program's path, is defined.
extern char** environ;

namespace {

// An exitCode of -1 stands for a program that did not exit by itself, such as one killed by a
// signal.
struct Ended {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the window program with the environment less DISPLAY, WAYLAND_DISPLAY
// and SDL_VIDEODRIVER, plus the given settings; gives up after 30 s.
Ended runWithout(const std::vector<std::string>& settings, std::vector<std::string> arguments = {}) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    // XDG_RUNTIME_DIR goes too: one case below needs it unset. The "=" in each prefix keeps
    // variables whose names merely begin alike.
    if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
        entry.rfind("SDL_VIDEODRIVER=", 0) == 0 || entry.rfind("XDG_RUNTIME_DIR=", 0) == 0) {
      continue;
    }
    env.push_back(entry);
  }
  // Added after the filter, so a DISPLAY given here is the only one the program sees.
  env.insert(env.end(), settings.begin(), settings.end());
  std::vector<char*> envp;
  // The pointers lead into env's strings, so env must not grow from here on: growing could move
  // them.
  for (auto& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);

  int out[2], err[2];
  // EXPECT, not ASSERT, because ASSERT can only be used in a function that returns void.
  EXPECT_EQ(pipe(out), 0);
  EXPECT_EQ(pipe(err), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  char program[] = WINDOW_PROGRAM;
  std::vector<char*> argv{program};
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, program, &actions, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write ends must be closed, or read would never report the end of the output and
  // the loop would wait for its time limit.
  close(out[1]);
  close(err[1]);

  Ended ended;
  // Both pipes are watched together: reading one to its end first could leave the program stuck
  // writing to the other, full one.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open = 2;
  while (open > 0) {
    // The 30 s start anew with each poll, so they limit how long the program may be silent.
    if (poll(fds, 2, 30'000) <= 0) {
      ADD_FAILURE() << "the program did not end";
      kill(pid, SIGKILL);
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[512];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n <= 0) {
        close(fds[i].fd);
        // poll passes over a negative descriptor, so the finished pipe no longer wakes the loop.
        fds[i].fd = -1;
        --open;
      } else {
        (i == 0 ? ended.out : ended.err).append(buffer, static_cast<std::size_t>(n));
      }
    }
  }
  for (pollfd& fd : fds) {
    if (fd.fd >= 0) close(fd.fd);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A program that was killed gives -1 and so cannot pass for exit code 2.
  ended.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ended;
}

// A display number nothing listens on.
std::string unusedDisplay() {
  // Starting from the process number keeps tests running side by side apart: process 4321 begins
  // at display 3321 and goes up until no socket file has the number.
  for (int n = 3000 + getpid() % 1000;; ++n) {
    struct stat st;
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    if (stat(socket.c_str(), &st) != 0) return ":" + std::to_string(n);
  }
}

TEST(NoDisplay, OneLineAndExitCodeTwo) {
  const testing_support::TempFolder folder("no-display");
  const std::string runtime = folder.string();
  // Under the leak checker: libdbus keeps a buffer of the session-bus link
  // that SDL opens and closes while it looks for a display.
  const std::string suppressions = runtime + "/leaks.supp";
  // The unnamed stream closes at the end of this statement, so the file is complete before the
  // program starts.
  std::ofstream(suppressions) << "leak:libdbus-1.so\n";
  // print_suppressions=0 keeps the leak checker's list of suppressions out of the error output,
  // which must be one line.
  const std::string leaks = "LSAN_OPTIONS=suppressions=" + suppressions + ":print_suppressions=0";
  struct Case {
    const char* what;
    std::vector<std::string> settings;
    const char* says;
    const char* advice = "start it on the desktop";  // what to do, as the message says it
  };
  const Case cases[] = {
      {"neither display named", {}, "no display"},
      {"an X display nobody serves", {"DISPLAY=" + unusedDisplay()}, "cannot open a window"},
      {"a Wayland display nobody serves",
       {"WAYLAND_DISPLAY=wayland-none", std::string("XDG_RUNTIME_DIR=") + runtime},
       "cannot open a window"},
      {"a Wayland display and nowhere to look for it", {"WAYLAND_DISPLAY=wayland-none"}, "XDG_RUNTIME_DIR"},
      {"a video driver SDL has not", {"SDL_VIDEODRIVER=nothing"}, "SDL_VIDEODRIVER=nothing", "unset it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> settings = c.settings;
    settings.push_back(leaks);
    const Ended ended = runWithout(settings);
    EXPECT_EQ(ended.exitCode, 2);
    EXPECT_EQ(ended.out, "");
    // Must come before the next check, which empty output would pass: find gives npos, and size()
    // - 1 wraps round to the same value.
    ASSERT_FALSE(ended.err.empty());
    EXPECT_EQ(ended.err.find('\n'), ended.err.size() - 1) << ended.err;  // one line
    EXPECT_NE(ended.err.find(c.says), std::string::npos) << ended.err;
    EXPECT_EQ(ended.err.rfind("pegsol-window: ", 0), 0u) << ended.err;
    // In the game's words, with what to do, not SDL's ("x11 not available").
    EXPECT_EQ(ended.err.find("not available"), std::string::npos) << ended.err;
    EXPECT_NE(ended.err.find(c.advice), std::string::npos) << ended.err;
  }
}

// --record over an old replay, where no window can open: the old replay stays whole.
TEST(NoDisplay, RecordingLeavesTheOldReplayWhole) {
  const std::string folder = testing_support::temporaryPath("no-display-record");
  std::filesystem::create_directories(folder);
  const std::string replay = folder + "/game.rpl";
  testing_support::recordHeadless(
      replay, "pegsol", [](auto& p) { p.type("x"); },
      [](console::Console& c) {
        // Polls until the typed x arrives, so the recorded program does not end before its key.
        while (c.pollKey().empty()) {
        }
      });
  const std::vector<std::uint8_t> old = testing_support::fileBytes(replay);
  const std::string suppressions = folder + "/leaks.supp";
  std::ofstream(suppressions) << "leak:libdbus-1.so\n";
  const Ended ended =
      runWithout({"LSAN_OPTIONS=suppressions=" + suppressions + ":print_suppressions=0"}, {"--record", replay});
  EXPECT_EQ(ended.exitCode, 2);
  // Empty output would pass here, but not the search for "no display" that follows.
  EXPECT_EQ(ended.err.find('\n'), ended.err.size() - 1) << ended.err;
  EXPECT_NE(ended.err.find("no display"), std::string::npos) << ended.err;
  EXPECT_EQ(testing_support::fileBytes(replay), old);
  // Looks for files left beside the replay. The prefix ends in a dot, so game.rpl itself does not
  // match.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    EXPECT_FALSE(entry.path().filename().string().starts_with("game.rpl.")) << entry.path();
  }
  std::filesystem::remove_all(folder);
}

}  // namespace

#endif  // WINDOW_PROGRAM
