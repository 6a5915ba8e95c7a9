// A replay runs beside a copy of the files its program keeps, in a folder of
// the temporary directory; that folder goes however the replay ends: at its
// end, and killed by any signal that ends a process, checked at once
// (--screens) or played back in a terminal, where the terminal is handed back too.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mazechase_recording.hpp"
#include "replay/replay_folder.hpp"
#include "support/pty_child.hpp"
#include "support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

using testing_support::TempFolder;

std::vector<std::string> entriesOf(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

// In the child: the replay's temporary folder goes to a directory of the
// test's own, no core is dumped, and a sanitizer leaves the faults to the program.
void prepareChild(const fs::path& temporary) {
  setenv("TMPDIR", temporary.c_str(), 1);
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string options =
      std::string(asan ? asan : "") + ":handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0";
  setenv("ASAN_OPTIONS", options.c_str(), 1);
  rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
}

// --screens, its output into a pipe that the test reads only the start of,
// so that the replay, still printing, is alive when the signal comes.
class ScreensChild {
 public:
  ScreensChild(const fs::path& replay, const fs::path& temporary) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("no pipe");
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], STDOUT_FILENO);
      ::close(fds[0]);
      ::close(fds[1]);
      prepareChild(temporary);
      const std::string program = std::string(GAMES_DIR) + "/mazechase";
      execl(program.c_str(), "mazechase", "--replay", replay.c_str(), "--screens", static_cast<char*>(nullptr));
      std::_Exit(121);
    }
    ::close(fds[1]);
    output_ = fds[0];
    fcntl(output_, F_SETPIPE_SZ, 4096);
  }
  ~ScreensChild() {
    if (output_ >= 0) ::close(output_);
    if (pid_ > 0 && !waited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // True once it has printed something: by then it runs in its folder.
  bool started() {
    char buffer[64];
    ssize_t n;
    while ((n = ::read(output_, buffer, sizeof buffer)) < 0 && errno == EINTR) {
    }
    return n > 0;
  }
  // SIGPIPE comes as it does to a program whose reader has gone: from its next write.
  void signal(int number) {
    if (number == SIGPIPE) {
      ::close(output_);
      output_ = -1;
    } else {
      kill(pid_, number);
    }
  }
  // Its wait status; one still running 20 s after the signal (one that took
  // the signal and went on) is ended here and counts as no signal's.
  int waitForEnd() {
    if (output_ >= 0) {
      pollfd gone{output_, 0, 0};  // hung up once the child has ended
      while (::poll(&gone, 1, 20'000) < 0 && errno == EINTR) {
      }
      if ((gone.revents & POLLHUP) == 0) kill(pid_, SIGKILL);
    }
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    waited_ = true;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? 0 : status;
  }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  bool waited_ = false;
};

struct Ending {
  int signal;
  bool inATerminal;  // the terminal ignores the quiet ones, so that a write fails instead
};

std::vector<Ending> endings() {
  std::vector<Ending> all = {
      {SIGINT, true},  {SIGTERM, true},   {SIGHUP, true},    {SIGQUIT, true}, {SIGUSR1, true}, {SIGUSR2, true},
      {SIGALRM, true}, {SIGVTALRM, true}, {SIGPROF, true},   {SIGXCPU, true}, {SIGSYS, true},  {SIGTRAP, true},
      {SIGIO, true},   {SIGPWR, true},    {SIGSTKFLT, true}, {SIGSEGV, true}, {SIGBUS, true},  {SIGFPE, true},
      {SIGILL, true},  {SIGABRT, true},   {SIGPIPE, false},
  };
  all.push_back({SIGRTMIN, true});
  all.push_back({SIGRTMAX, true});
  return all;
}

class TemporaryFolder : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    recordings_ = new TempFolder("replay-folder-test");
    replay_ = terminal_testing::recordMazechase(recordings_->path()).replay;
  }
  static void TearDownTestSuite() {
    delete recordings_;
    recordings_ = nullptr;
  }
  static TempFolder* recordings_;
  static fs::path replay_;
};
TempFolder* TemporaryFolder::recordings_ = nullptr;
fs::path TemporaryFolder::replay_;

TEST_F(TemporaryFolder, GoesAtTheEndOfACheck) {
  const TempFolder temporary("replay-folder-test");
  const std::string command = "TMPDIR='" + temporary.path().string() + "' " + GAMES_DIR + "/mazechase --replay '" +
                              replay_.string() + "' --screens >/dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the replay matches its recording";
  EXPECT_TRUE(entriesOf(temporary.path()).empty());
}

// What the program made in it goes too: the copies of its files, a table's
// temporary left by a kill, a folder of its own with files in it.
TEST(TemporaryFolderAlone, GoesWithAllThatWasMadeInIt) {
  const TempFolder temporary("replay-folder-test");
  const char* was = std::getenv("TMPDIR");
  const std::string before = was ? was : "";
  setenv("TMPDIR", temporary.path().c_str(), 1);
  const fs::path home = fs::current_path();
  {
    using console::platform::replay::KeptFile;
    console::platform::replay::ReplayFolder folder({{"hiscore.mc", KeptFile::Kind::regular, {1, 2, 3}},
                                                    {"odd", KeptFile::Kind::other, {}},
                                                    {"gone.mc", KeptFile::Kind::missing, {}}});
    EXPECT_NE(fs::current_path(), home);
    EXPECT_EQ(fs::file_size("hiscore.mc"), 3u);
    EXPECT_TRUE(fs::is_directory("odd"));
    EXPECT_FALSE(fs::exists("gone.mc"));
    std::ofstream("hiscore.mc.new-x1") << "half a table";
    fs::create_directories("hiscore.mc.replays/inner");
    for (int i = 0; i < 300; ++i) std::ofstream("hiscore.mc.replays/" + std::to_string(i) + ".rpl") << i;
    std::ofstream("hiscore.mc.replays/inner/x") << "x";
    fs::create_symlink(home, "link-home");
  }
  if (was) {
    setenv("TMPDIR", before.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  EXPECT_EQ(fs::current_path(), home);
  EXPECT_TRUE(fs::exists(home)) << "a link is removed, not followed";
  EXPECT_TRUE(entriesOf(temporary.path()).empty());
}

TEST_F(TemporaryFolder, GoesWhenACheckIsEndedByASignal) {
  for (const Ending& ending : endings()) {
    SCOPED_TRACE(strsignal(ending.signal));
    const TempFolder temporary("replay-folder-test");
    ScreensChild child(replay_, temporary.path());
    ASSERT_TRUE(child.started());
    ASSERT_EQ(entriesOf(temporary.path()).size(), 1u);
    child.signal(ending.signal);
    const int status = child.waitForEnd();
    ASSERT_TRUE(WIFSIGNALED(status)) << "ended as the signal ends a program";
    EXPECT_EQ(WTERMSIG(status), ending.signal);
    EXPECT_TRUE(entriesOf(temporary.path()).empty()) << entriesOf(temporary.path()).size() << " left";
  }
}

TEST_F(TemporaryFolder, GoesWhenAPlaybackInATerminalIsEndedByASignal) {
  for (const Ending& ending : endings()) {
    if (!ending.inATerminal) continue;
    SCOPED_TRACE(strsignal(ending.signal));
    const TempFolder temporary("replay-folder-test");
    terminal_testing::PtyChild child([&] {
      prepareChild(temporary.path());
      const std::string program = std::string(GAMES_DIR) + "/mazechase";
      execl(program.c_str(), "mazechase", "--replay", replay_.c_str(), static_cast<char*>(nullptr));
      return 121;
    });
    ASSERT_TRUE(child.waitFor("GHOSTS"));
    ASSERT_EQ(entriesOf(temporary.path()).size(), 1u);
    child.signal(ending.signal);
    const int status = child.waitForEnd();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), ending.signal);
    EXPECT_TRUE(entriesOf(temporary.path()).empty()) << entriesOf(temporary.path()).size() << " left";
    EXPECT_EQ(child.modes().c_lflag, child.modesBefore().c_lflag) << "the terminal is handed back too";
    EXPECT_TRUE(child.screen().cursorVisible());
  }
}

}  // namespace
