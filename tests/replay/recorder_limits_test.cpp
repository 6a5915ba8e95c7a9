// A recording stops, quietly, where it can be written no further: at the
// largest replay a reader takes, or at a write that fails (a file-size limit).
// The program goes on all the same, the file ends at its last whole chunk, and
// a replay kept from it is refused.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "replay/recorder.hpp"
#include "replay/replay_runs.hpp"
#include "support/replay_recording.hpp"

using console::platform::HeadlessPlatform;
using namespace console::platform::replay;

namespace {

// A folder to run in, holding a kept file of the given size.
struct InFolder {
  std::filesystem::path home = std::filesystem::current_path();
  std::string path;
  InFolder(const std::string& name, std::size_t keptSize) : path(testing_support::temporaryPath(name)) {
    std::filesystem::create_directories(path);
    std::filesystem::current_path(path);
    std::ofstream("kept", std::ios::binary) << std::string(keptSize, 'k');
  }
  ~InFolder() { std::filesystem::current_path(home); }
};

std::size_t sizeOf(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
}

const ReplayHeader header{"test", "1", "headless"};

TEST(RecorderLimits, StopsAtTheLargestReplay) {
  InFolder folder("recorder-largest", largestKeptFile);
  HeadlessPlatform machine;
  machine.type("ab");
  const int fd = memfd_create("replay", MFD_CLOEXEC);
  ASSERT_GE(fd, 0);
  const std::size_t kept = largestReplay / largestKeptFile + 1;
  Recorder recorder(machine, fd, header, std::vector<std::string>(kept, "kept"));
  EXPECT_EQ(recorder.writeError(), EFBIG);
  EXPECT_LE(sizeOf(fd), largestReplay);
  EXPECT_GT(sizeOf(fd), largestReplay - 2 * largestKeptFile) << "stopped only at the limit";
  // The program is answered as before.
  recorder.clock();
  EXPECT_TRUE(recorder.key().has_value());
  const int where = ::open(folder.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(where, 0);
  EXPECT_FALSE(recorder.keepAs(where, "kept.rpl"));
  EXPECT_EQ(errno, EFBIG) << "the reason the replay was not kept";
  ::close(where);
  EXPECT_FALSE(std::filesystem::exists(folder.path + "/kept.rpl"));
}

// In a child of its own, whose file-size limit the test sets.
TEST(RecorderLimits, StopsAtAWriteThatFailsAndEndsAtItsLastWholeChunk) {
  InFolder folder("recorder-failed", 2000);
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);  // as every program does
    const rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    HeadlessPlatform machine;
    machine.type("a");
    const int fd = memfd_create("replay", MFD_CLOEXEC);
    Recorder recorder(machine, fd, header, {"kept"});
    const bool stopped = recorder.writeError() == EFBIG;
    const bool cutToTheHeader = sizeOf(fd) == headerBytes(header).size();
    recorder.clock();
    const bool answered = recorder.key().has_value();
    const bool refused = !recorder.keepAs(::open(folder.path.c_str(), O_RDONLY | O_DIRECTORY), "kept.rpl");
    _exit((stopped ? 0 : 1) | (cutToTheHeader ? 0 : 2) | (answered ? 0 : 4) | (refused ? 0 : 8));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal: " << status;
  const int failed = WEXITSTATUS(status);
  EXPECT_EQ(failed & 1, 0) << "the recording did not stop with the write that failed";
  EXPECT_EQ(failed & 2, 0) << "the file does not end at its last whole chunk";
  EXPECT_EQ(failed & 4, 0) << "the program was not answered";
  EXPECT_EQ(failed & 8, 0) << "a replay was kept from a recording that stopped";
  EXPECT_FALSE(std::filesystem::exists(folder.path + "/kept.rpl"));
}

}  // namespace
