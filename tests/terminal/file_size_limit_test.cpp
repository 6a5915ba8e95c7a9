// Under a file-size limit of nothing (ulimit -f 0) the programs do not die of
// SIGXFSZ: mazechase plays, and its score writer says the table was not stored
// and why.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "console/console.hpp"
#include "mazechase/game_flow.hpp"
#include "mazechase/score_file.hpp"
#include "mazechase/top_ten.hpp"
#include "platform/terminal/terminal_platform.hpp"
#include "support/pty_child.hpp"
#include "support/temp_folder.hpp"

namespace {

using console::Console;
using namespace console::platform::terminal;
using terminal_testing::PtyChild;

using testing_support::TempFolder;

// Called inside the child, so the test program keeps its own limits. With the soft limit at 0, a
// write that would lengthen a regular file raises SIGXFSZ, which kills by default; where the
// signal is ignored, the write fails with EFBIG instead. Output to the terminal is not a regular
// file and goes on.
void limitFileSize() {
  const rlimit nothing{0, 0};
  setrlimit(RLIMIT_FSIZE, &nothing);
}

TEST(FileSizeLimit, MazechasePlaysAndLeaves) {
  const TempFolder scores("file-size-limit");
  PtyChild child([&scores] {
    limitFileSize();
    Console con(std::make_unique<TerminalPlatform>(0, 1, TerminalOptions{}));
    return con.run([&scores](Console& c) { mazechase::runMazeGameAt(c, scores.path()); });
  });
  ASSERT_TRUE(child.waitFor("How many GHOSTS (1 to 4)?"));
  child.send("2\r");
  ASSERT_TRUE(child.waitFor("Score"));
  // No key is sent between this count and the wait below, so the further 500 bytes are the game's
  // own drawing.
  const std::size_t playing = child.output().size();
  ASSERT_TRUE(child.waitForOutput([playing](const std::string& out) { return out.size() > playing + 500; }))
      << "the ghosts move";
  child.send("\x1b");
  const int status = child.waitForEnd();
  // WIFEXITED is false for a process killed by a signal, so this is the check that SIGXFSZ did not
  // end it.
  ASSERT_TRUE(WIFEXITED(status)) << "not ended by SIGXFSZ";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(child.screenContains("Distribution Encouraged!"));
}

TEST(FileSizeLimit, TheScoreWriterSaysTheTableWasNotStoredAndWhy) {
  const TempFolder scores("file-size-limit");
  PtyChild child([&scores] {
    limitFileSize();
    Console con(std::make_unique<TerminalPlatform>(0, 1, TerminalOptions{}));
    return con.run([&scores](Console& c) {
      mazechase::TopTen table;
      mazechase::enterScore(table, mazechase::makeEntry("ANN", 1234, 2, 3));
      const std::string problem = mazechase::storeTopTen(scores.path(), table);
      c.clearScreen();
      c.printString("[" + problem + "]");
      // Keeps the message on the screen until the parent has checked it and sent its key.
      while (c.pollKey().empty()) {
      }
    });
  });
  ASSERT_TRUE(child.waitFor("["));
  EXPECT_TRUE(child.screenContains("not stored")) << child.screen().rowText(1);
  // EFBIG is the error of a write past the limit, compared in the C library's own wording.
  EXPECT_TRUE(child.screenContains(std::strerror(EFBIG))) << child.screen().rowText(1);
  child.send("x");
  const int status = child.waitForEnd();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
