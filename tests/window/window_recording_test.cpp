// The window programs under a file-size limit (ulimit -f): a write past it
// fails instead of ending the program (SIGXFSZ), whether the program records
// to a file (--record, which then says so and leaves the old replay whole) or
// in memory (mazechase, always).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/replay_recording.hpp"

#if defined(WINDOW_PROGRAM) && defined(MAZECHASE_WINDOW_PROGRAM)

namespace {

namespace fs = std::filesystem;

// A window program on SDL's display of none, in a folder; what it says on
// stderr comes through a pipe (a file would be held to the limit too).
class WindowProgram {
 public:
  WindowProgram(const std::string& folder, const std::vector<std::string>& arguments, rlim_t fileSizeLimit) {
    int err[2];
    if (pipe(err) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(folder.c_str()) != 0) _exit(120);
      dup2(err[1], STDERR_FILENO);
      close(err[0]);
      close(err[1]);
      setenv("SDL_VIDEODRIVER", "dummy", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      const rlimit limit{fileSizeLimit, fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
      std::vector<char*> argv;
      for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(122);
    }
    close(err[1]);
    err_ = err[0];
  }
  ~WindowProgram() {
    if (!ended_ && pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status_, 0);
    }
    if (err_ >= 0) close(err_);
  }
  // Waits (up to a generous limit) until the condition holds or the program has ended; true if it holds.
  bool waitUntil(const std::function<bool()>& holds) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < giveUp) {
      if (holds()) return true;
      if (waitpid(pid_, &status_, WNOHANG) == pid_) {
        ended_ = true;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  // Whether the program has taken the signal over (a handler of its own for it).
  bool catches(int signal) const { return statusMask("SigCgt:") >> (signal - 1) & 1; }
  // Whether it holds a file in memory (a recording of its own).
  bool holdsAMemoryFile() const {
    std::error_code error;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid_) + "/fd", error)) {
      if (fs::read_symlink(fd.path(), error).string().starts_with("/memfd:")) return true;
    }
    return false;
  }
  int endBy(int signal) {
    if (!ended_) {
      kill(pid_, signal);
      waitpid(pid_, &status_, 0);
      ended_ = true;
    }
    return status_;
  }
  // What it said, once it has ended.
  std::string said() {
    if (!ended_) return "(still running)";
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(err_, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }

 private:
  unsigned long long statusMask(const std::string& field) const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(in, line);) {
      if (line.starts_with(field)) return std::stoull(line.substr(field.size()), nullptr, 16);
    }
    return 0;
  }

  int err_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
};

struct Folder {
  std::string path;
  explicit Folder(const std::string& name) : path(testing_support::temporaryPath(name)) {
    fs::create_directories(path);
  }
  ~Folder() { fs::remove_all(path); }
};

TEST(WindowRecording, UnderAFileSizeLimitTheRecordingSaysItWasNotWrittenAndTheOldReplayStays) {
  for (const char* program : {WINDOW_PROGRAM, MAZECHASE_WINDOW_PROGRAM}) {
    SCOPED_TRACE(program);
    Folder folder("window-limit");
    const std::string replay = folder.path + "/game.rpl";
    const std::string name = fs::path(program).filename().string();
    const std::string game = name.substr(0, name.find('-'));
    testing_support::recordHeadless(
        replay, game, [](auto& p) { p.type("x"); },
        [](console::Console& c) {
          while (c.pollKey().empty()) {
          }
        });
    const std::vector<std::uint8_t> old = testing_support::fileBytes(replay);
    WindowProgram window(folder.path, {program, "--record", "game.rpl"}, 0);
    // Its handlers stand once the recording has begun, with its first write.
    ASSERT_TRUE(window.waitUntil([&] { return window.catches(SIGTERM); })) << "ended early: " << window.said();
    const int status = window.endBy(SIGTERM);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(window.said(), game + ": the recording could not be written to game.rpl: " + std::strerror(EFBIG) + "\n");
    EXPECT_EQ(testing_support::fileBytes(replay), old);
    for (const auto& entry : fs::directory_iterator(folder.path)) {
      EXPECT_FALSE(entry.path().filename().string().starts_with("game.rpl.")) << entry.path();
    }
  }
}

TEST(WindowRecording, MazechaseRecordingInMemoryPlaysOnUnderAFileSizeLimit) {
  Folder folder("window-memory");
  WindowProgram window(folder.path, {MAZECHASE_WINDOW_PROGRAM}, 0);
  ASSERT_TRUE(window.waitUntil([&] { return window.holdsAMemoryFile(); })) << "ended early: " << window.said();
  const int status = window.endBy(SIGTERM);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM) << "not ended by SIGXFSZ";
  EXPECT_EQ(window.said(), "");
}

}  // namespace

#endif
