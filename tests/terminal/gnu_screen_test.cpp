// pegsol inside a real GNU screen, which does not erase in the current colour
// unless told to (bce): the cells screen shows its terminal (read here through
// libvterm) have the colours of the console's cells, blanks included.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/pty_child.hpp"
#include "support/temp_folder.hpp"
#include "x_display.hpp"

namespace {

using terminal_testing::onPath;
using terminal_testing::PtyChild;

constexpr int blue = 4;  // the terminal's palette index for the PC's blue

// A screen session of its own (its sockets in a temporary folder, on a short
// path whatever TMPDIR says), ended however the test ends: screen would
// otherwise go on detached.
class ScreenSession {
 public:
  ScreenSession() {
    mkdir(sockets().c_str(), 0700);
    std::ofstream(config()) << "startup_message off\nvbell off\n";
  }
  ~ScreenSession() { quit(); }
  std::string sockets() const { return base_.string() + "/sockets"; }
  std::string config() const { return base_.string() + "/screenrc"; }
  std::string home() const { return base_.string(); }
  bool quit() const {
    return std::system(("SCREENDIR=" + sockets() + " screen -S pegsol-test -X quit >/dev/null 2>&1").c_str()) == 0;
  }

 private:
  testing_support::TempFolder base_{"gnu-screen", testing_support::TempFolder::Under::slashTmp};
};

TEST(GnuScreen, PegsolsBlueTitleScreenIsBlueInEveryCell) {
  if (!onPath("screen")) GTEST_SKIP() << "screen is not installed (scripts/install-deps test installs it)";
  const ScreenSession session;
  PtyChild child([&session] {
    setenv("SCREENDIR", session.sockets().c_str(), 1);
    setenv("HOME", session.home().c_str(), 1);  // no screenrc of the user's
    execlp("screen", "screen", "-U", "-c", session.config().c_str(), "-S", "pegsol-test", PEGSOL_PROGRAM,
           static_cast<char*>(nullptr));
    return 127;
  });
  ASSERT_TRUE(child.waitFor("Press ESCape to Exit"));
  ASSERT_TRUE(child.catchUp());
  // Rows 24 and 25 and the ends of the others are blanks, all of them blue.
  int notBlue = 0;
  std::string first;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const auto cell = child.screen().cell(row, column);
      if (cell.background == blue) continue;
      if (notBlue++ == 0) {
        first = "row " + std::to_string(row) + " column " + std::to_string(column) + " background " +
                std::to_string(cell.background);
      }
    }
  }
  EXPECT_EQ(notBlue, 0) << "cells not blue, the first at " << first;
  EXPECT_EQ(child.screen().cell(24, 1).glyph, U' ');
  EXPECT_TRUE(session.quit());
  const int status = child.waitForEnd();
  EXPECT_TRUE(WIFEXITED(status));
}

}  // namespace
