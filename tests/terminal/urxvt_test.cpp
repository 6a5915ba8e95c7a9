// pegsol in a real rxvt-unicode under Xvfb, left with Esc as a player leaves
// it: the closing notice stays, and nothing the program wrote to hand the
// terminal back shows as text (urxvt once showed a stray backslash there).
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "x_display.hpp"

namespace {

using terminal_testing::onPath;
using terminal_testing::XDisplay;

TEST(Urxvt, PegsolLeavesItsClosingNoticeAndNoStrayCharacter) {
  for (const char* program : {"Xvfb", "urxvt"}) {
    if (!onPath(program)) GTEST_SKIP() << program << " is not installed (scripts/install-deps test installs it)";
  }
  XDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  char dir[] = "/tmp/urxvt-test-XXXXXX";
  const std::string base = mkdtemp(dir);
  const std::string screenFile = base + "/screen.txt";
  const pid_t urxvt = display.start(
      {"urxvt", "-geometry", "80x25", "-perl-lib", std::string(TESTS_DIR) + "/terminal/urxvt", "-pe", "screen_text",
       "-e", PEGSOL_PROGRAM},
      {"URXVT_SCREEN_FILE=" + screenFile, "URXVT_TYPE_WHEN=Press ESCape to Exit", "URXVT_TYPE_KEYS=\x1b",
       "LC_ALL=C.UTF-8"});
  ASSERT_TRUE(display.waitForEnd(urxvt, std::chrono::seconds(60))) << "pegsol did not end in urxvt";
  std::ifstream in(screenFile);
  const std::string screen((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  unlink(screenFile.c_str());
  rmdir(base.c_str());
  ASSERT_NE(screen.find("Distribution Encouraged!"), std::string::npos) << "the closing notice stays:\n" << screen;
  EXPECT_EQ(screen.find('\\'), std::string::npos) << screen;
  EXPECT_EQ(screen.find("112"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("rgb:"), std::string::npos) << screen;
}

}  // namespace
