// `GAME --record FILE` as a player meets it, the real program on a
// pseudo-terminal: FILE is replaced only by a whole recording. A game that
// cannot start, a FILE that is not a replay, a recording that cannot be
// written and a game ended by any ending signal all leave FILE a whole replay
// (the old one, or the new one), and nothing else beside it but what a kill
// -9 leaves: the recording so far.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/pty_child.hpp"
#include "support/replay_recording.hpp"

namespace {

using terminal_testing::PtyChild;
namespace fs = std::filesystem;

// A folder of the test's own, holding an old replay at game.rpl.
struct Folder {
  std::string path;
  std::string replay;
  std::vector<std::uint8_t> oldReplay;
  explicit Folder(const std::string& name)
      : path(testing_support::temporaryPath("recording-" + name)), replay(path + "/game.rpl") {
    fs::create_directories(path);
    testing_support::recordHeadless(
        replay, "mazechase", [](auto& p) { p.type("x"); },
        [](console::Console& c) {
          while (c.pollKey().empty()) {
          }
        });
    oldReplay = testing_support::fileBytes(replay);
  }
  ~Folder() { fs::remove_all(path); }
  // The files beside game.rpl that a recording would have made (game.rpl.XXXXXX).
  std::vector<std::string> leftBeside() const {
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(path)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("game.rpl.")) left.push_back(name);
    }
    return left;
  }
};

struct Start {
  const char* term = "xterm-256color";
  bool stdinNotATerminal = false;
  rlim_t fileSizeLimit = RLIM_INFINITY;
};

// mazechase --record FILE, started in the folder as a player starts it.
PtyChild recording(const std::string& folder, const std::string& file, const Start& how = {}) {
  return PtyChild([=] {
    if (chdir(folder.c_str()) != 0) return 120;
    dup2(STDOUT_FILENO, STDERR_FILENO);  // what it says, on the terminal
    setenv("TERM", how.term, 1);
    setenv("LANG", "C.UTF-8", 1);
    if (how.stdinNotATerminal) std::freopen("/dev/null", "r", stdin);
    const rlimit limit{how.fileSizeLimit, how.fileSizeLimit};
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::string program = std::string(GAMES_DIR) + "/mazechase";
    execl(program.c_str(), "mazechase", "--record", file.c_str(), static_cast<char*>(nullptr));
    return 121;
  });
}

std::size_t lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

struct Checked {
  int status = -1;
  std::string lastHeading;
};

// --replay FILE --screens: its exit status and the heading of its last block.
Checked checked(const std::string& file) {
  Checked out;
  const std::string command = std::string(GAMES_DIR) + "/mazechase --replay '" + file + "' --screens 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  std::string text;
  char buffer[4096];
  while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
  const int status = pclose(pipe);
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  text.insert(0, "\n");
  const std::size_t at = text.rfind("\n--- ");
  if (at != std::string::npos) out.lastHeading = text.substr(at + 1, text.find('\n', at + 1) - at - 1);
  return out;
}

TEST(RecordingFile, AGameThatCannotStartLeavesTheOldReplayWhole) {
  struct Case {
    const char* what;
    Start how;
    const char* said;
  };
  const Case cases[] = {
      {"standard input not a terminal", {.stdinNotATerminal = true}, "standard input is not a terminal"},
      {"a terminal that cannot place the cursor", {.term = "dumb"}, "needs a full-screen terminal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder folder("cannot-start");
    PtyChild child = recording(folder.path, "game.rpl", c.how);
    const int status = child.waitForEnd();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(child.output().find(c.said), std::string::npos) << child.output();
    EXPECT_EQ(lines(child.output()), 1u) << child.output();
    EXPECT_EQ(testing_support::fileBytes(folder.replay), folder.oldReplay);
    EXPECT_TRUE(folder.leftBeside().empty());
  }
}

// Refused before anything is shown: the game would otherwise have started on the terminal.
TEST(RecordingFile, WhatIsNotAReplayIsNeverRecordedOver) {
  struct Case {
    const char* what;
    std::string file;
    std::function<void(const std::string& path)> make;
    const char* said;
  };
  const auto writeBytes = [](const std::string& bytes) {
    return [bytes](const std::string& path) { std::ofstream(path, std::ios::binary) << bytes; };
  };
  const std::string table(320, '\x07');
  const Case cases[] = {
      {"the score table", "hiscore.mc", writeBytes(table), "will not record over hiscore.mc: the program keeps"},
      {"the score table, not there yet", "hiscore.mc", nullptr, "the program keeps its own file there"},
      {"the score table, named from elsewhere", "../recording-refused/./hiscore.mc", writeBytes(table),
       "the program keeps its own file there"},
      {"a text file", "notes.txt", writeBytes("the plan\n"), "will not record over notes.txt: it is not a replay"},
      {"a file shorter than a replay's start", "short", writeBytes("PCR"), "it is not a replay"},
      {"a folder", "folder", [](const std::string& path) { fs::create_directory(path); }, "it is not a regular file"},
      {"a link to a replay", "link.rpl", [](const std::string& path) { fs::create_symlink("game.rpl", path); },
       "it is not a regular file"},
      {"a pipe", "pipe.rpl", [](const std::string& path) { mkfifo(path.c_str(), 0600); }, "it is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder folder("refused");
    const std::string path = folder.path + "/" + fs::path(c.file).filename().string();
    if (c.make) c.make(path);
    const auto before = fs::symlink_status(path).type();
    const std::vector<std::uint8_t> bytes = before == fs::file_type::regular ? testing_support::fileBytes(path)
                                                                             : std::vector<std::uint8_t>{};
    PtyChild child = recording(folder.path, c.file);
    const int status = child.waitForEnd();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(child.output().rfind("mazechase: ", 0), 0u) << child.output();
    EXPECT_NE(child.output().find(c.said), std::string::npos) << child.output();
    EXPECT_EQ(lines(child.output()), 1u) << child.output();
    EXPECT_EQ(fs::symlink_status(path).type(), before);
    if (before == fs::file_type::regular) {
      EXPECT_EQ(testing_support::fileBytes(path), bytes);
    }
    for (const auto& entry : fs::directory_iterator(folder.path)) {
      EXPECT_FALSE(entry.path().filename().string().starts_with(fs::path(path).filename().string() + "."))
          << entry.path();
    }
  }
}

// The file-size limit (ulimit -f) and a full disk: the game plays on, and at
// its end one line says the recording could not be written, and why; exit
// status 4, or the signal that ended it. The old replay stays whole.
TEST(RecordingFile, ARecordingThatCannotBeWrittenIsSaidOnceAndTheOldReplayStays) {
  struct Case {
    const char* what;
    rlim_t limit;
    int endingSignal;  // 0: Esc, the game's own end
  };
  const Case cases[] = {
      {"no file size at all, the game ended", 0, 0},
      {"room for the header only, the game ended", 200, 0},
      {"room for the header only, ended by a signal", 200, SIGTERM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder folder("cannot-write");
    // The recording holds the table as the game found it: more than the room left after the header.
    std::ofstream(folder.path + "/hiscore.mc", std::ios::binary) << std::string(320, '\0');
    PtyChild child = recording(folder.path, "game.rpl", {.fileSizeLimit = c.limit});
    ASSERT_TRUE(child.waitFor("How many GHOSTS"));
    child.send("2\r");
    ASSERT_TRUE(child.waitFor("Press ESCape"));
    if (c.endingSignal != 0) {
      child.signal(c.endingSignal);
    } else {
      child.send("\x1b");
    }
    const int status = child.waitForEnd();
    if (c.endingSignal != 0) {
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(WTERMSIG(status), c.endingSignal);
    } else {
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 4);
    }
    const std::string said =
        "mazechase: the recording could not be written to game.rpl: " + std::string(std::strerror(EFBIG));
    const std::string& out = child.output();
    const std::size_t at = out.find(said);
    EXPECT_NE(at, std::string::npos) << out;
    EXPECT_EQ(out.find(said, at + 1), std::string::npos) << "said once";
    EXPECT_EQ(testing_support::fileBytes(folder.replay), folder.oldReplay);
    EXPECT_TRUE(folder.leftBeside().empty());
  }
}

// A full file system of its own (a tmpfs mounted for the test; only root may).
TEST(RecordingFile, AFullDiskIsSaidAndTheOldReplayStays) {
  Folder folder("full");
  const std::string disk = folder.path + "/disk";
  fs::create_directory(disk);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "no tmpfs: " << std::strerror(errno);
  struct Unmount {
    std::string at;
    ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
  } unmount{disk};
  fs::copy_file(folder.replay, disk + "/game.rpl");
  {
    std::ofstream filler(disk + "/filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) filler.flush();
  }
  PtyChild child = recording(disk, "game.rpl");
  ASSERT_TRUE(child.waitFor("How many GHOSTS"));
  child.send("2\r");
  ASSERT_TRUE(child.waitFor("Press ESCape"));
  child.send("\x1b");
  const int status = child.waitForEnd();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 4);
  EXPECT_NE(child.output().find("mazechase: the recording could not be written to game.rpl: " +
                                std::string(std::strerror(ENOSPC))),
            std::string::npos)
      << child.output();
  EXPECT_EQ(testing_support::fileBytes(disk + "/game.rpl"), folder.oldReplay);
  for (const auto& entry : fs::directory_iterator(disk)) {
    EXPECT_FALSE(entry.path().filename().string().starts_with("game.rpl.")) << entry.path();
  }
}

// Every kind of signal that ends the program by default ends the recording
// whole: the replay plays to the signal and matches.
TEST(RecordingFile, EveryEndingSignalLeavesAWholeRecording) {
  const int signals[] = {SIGHUP, SIGTRAP, SIGSTKFLT, SIGVTALRM, SIGPROF,      SIGIO,    SIGPWR,
                         SIGSYS, SIGXCPU, SIGUSR2,   SIGRTMIN,  SIGRTMIN + 9, SIGRTMAX, SIGBUS};
  for (const int signal : signals) {
    SCOPED_TRACE(signal);
    Folder folder("signals");
    PtyChild child = recording(folder.path, "game.rpl");
    ASSERT_TRUE(child.waitFor("How many GHOSTS"));
    child.send("2\r");
    ASSERT_TRUE(child.waitFor("Press ESCape"));
    child.signal(signal);
    const int status = child.waitForEnd();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal);
    const Checked replay = checked(folder.replay);
    EXPECT_EQ(replay.status, 0);
    EXPECT_EQ(replay.lastHeading, "--- end: exit status " + std::to_string(128 + signal) + " ---");
    EXPECT_TRUE(folder.leftBeside().empty());
  }
}

// Killed outright, nothing can be written at the end: the old replay stays,
// and the recording so far is beside it.
TEST(RecordingFile, AKillLeavesTheOldReplayAndTheRecordingSoFarBesideIt) {
  Folder folder("killed");
  PtyChild child = recording(folder.path, "game.rpl");
  ASSERT_TRUE(child.waitFor("How many GHOSTS"));
  child.signal(SIGKILL);
  child.waitForEnd();
  EXPECT_EQ(testing_support::fileBytes(folder.replay), folder.oldReplay);
  const std::vector<std::string> left = folder.leftBeside();
  ASSERT_EQ(left.size(), 1u);
  const std::vector<std::uint8_t> soFar = testing_support::fileBytes(folder.path + "/" + left[0]);
  ASSERT_GE(soFar.size(), 8u);
  EXPECT_EQ(std::string(soFar.begin(), soFar.begin() + 8), "PCREPLAY");
}

// Over an old replay, a recording that ends well takes its place.
TEST(RecordingFile, AWholeRecordingTakesTheOldReplaysPlace) {
  Folder folder("replaced");
  fs::permissions(folder.replay, fs::perms(0640));
  PtyChild child = recording(folder.path, "game.rpl");
  ASSERT_TRUE(child.waitFor("How many GHOSTS"));
  child.send("2\r");
  ASSERT_TRUE(child.waitFor("Press ESCape"));
  child.send("\x1b");
  const int status = child.waitForEnd();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(testing_support::fileBytes(folder.replay), folder.oldReplay);
  EXPECT_EQ(fs::status(folder.replay).permissions(), fs::perms(0640)) << "the old replay's permissions";
  const Checked replay = checked(folder.replay);
  EXPECT_EQ(replay.status, 0);
  EXPECT_EQ(replay.lastHeading, "--- end: exit status 0 ---");
  EXPECT_TRUE(folder.leftBeside().empty());
}

}  // namespace
