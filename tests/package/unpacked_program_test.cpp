// A program from the unpacked Debian package, started on a pseudo-terminal as
// a player starts it from the shell: it shows its first screen, and Esc there
// leaves through the closing notice with exit status 0.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/pty_child.hpp"

namespace {

TEST(UnpackedPackage, PegsolShowsItsTitleScreenAndLeavesOnEsc) {
  const std::string program = std::string(PACKAGE_ROOT) + "/usr/" + GAMES_DIR + "/pegsol";
  ASSERT_EQ(access(program.c_str(), X_OK), 0) << program << " is not in the unpacked package";
  terminal_testing::PtyChild child([&program] {
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    return 127;
  });
  ASSERT_TRUE(child.waitFor("*** QUARN ***"));
  EXPECT_TRUE(child.screenContains("Press ESCape to Exit"));
  child.send("\x1b");
  const int status = child.waitForEnd();
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(child.screenContains("*** QUARN ***")) << "the closing notice replaced the title";
}

}  // namespace
