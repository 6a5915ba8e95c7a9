// The games in real terminals, where the terminal itself is the point: what
// they write to take the terminal and to hand it back (the cursor's colour,
// modes, the line-drawing set) shows nothing of itself in rxvt-unicode, xterm
// or tmux, and the last screen stays. (rxvt-unicode once showed a stray
// backslash after every end.) The screen is read back as text: through a
// small perl extension in rxvt-unicode, by xterm's own print of its screen,
// and by tmux's capture of its pane.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "support/temp_folder.hpp"
#include "x_display.hpp"

namespace {

using terminal_testing::onPath;
using terminal_testing::XDisplay;
using testing_support::TempFolder;

// roulette's start typed for it, then Ctrl-C at its first bet: it ends with *Break*.
const std::string rouletteBreakKeys = "ROULETTE_TYPED_KEYS=1\r100\r\x03";

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Nothing of the sequences written shows as text.
void expectNoStrayText(const std::string& screen) {
  EXPECT_EQ(screen.find('\\'), std::string::npos) << screen;
  EXPECT_EQ(screen.find("112"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("rgb:"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("1036"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("(B"), std::string::npos) << screen;
}

TEST(RealTerminals, PegsolInRxvtUnicodeLeavesItsClosingNoticeAndNoStrayCharacter) {
  for (const char* program : {"Xvfb", "urxvt"}) {
    if (!onPath(program)) GTEST_SKIP() << program << " is not installed (scripts/install-deps test installs it)";
  }
  XDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  // As it comes (the cursor's colour is left alone there), and told to call
  // itself xterm, as some set it up (the cursor's colour set and reset).
  for (const char* termName : {"rxvt-unicode-256color", "xterm-256color"}) {
    SCOPED_TRACE(termName);
    TempFolder dir("real-terminal");
    const std::string screenFile = dir.string() + "/screen.txt";
    // Once pegsol has ended, the shell asks the extension for the screen: behind
    // all of pegsol's output, which rxvt-unicode may not have read when its child ends.
    const pid_t urxvt =
        display.start({"urxvt", "-geometry", "80x25", "-tn", termName, "-perl-lib",
                       std::string(TESTS_DIR) + "/terminal/urxvt", "-pe", "screen_text", "-e", "sh", "-c",
                       std::string(PEGSOL_PROGRAM) + "; printf '\\033]777;screen_text\\007'; read _"},
                      {"URXVT_SCREEN_FILE=" + screenFile, "URXVT_TYPE_WHEN=Press ESCape to Exit",
                       "URXVT_TYPE_KEYS=\x1b", "LC_ALL=C.UTF-8"});
    ASSERT_TRUE(display.waitForEnd(urxvt, std::chrono::seconds(60))) << "pegsol did not end in urxvt";
    const std::string screen = readFile(screenFile);
    ASSERT_NE(screen.find("Distribution Encouraged!"), std::string::npos) << "the closing notice stays:\n" << screen;
    expectNoStrayText(screen);
  }
}

TEST(RealTerminals, ABreakInXtermLeavesBreakAndNoStrayCharacter) {
  for (const char* program : {"Xvfb", "xterm"}) {
    if (!onPath(program)) GTEST_SKIP() << program << " is not installed (scripts/install-deps test installs it)";
  }
  XDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  TempFolder dir("real-terminal");
  const std::string screenFile = dir.string() + "/screen.txt";
  // Once roulette has ended, the shell asks xterm to print its screen (MC,
  // CSI i), which xterm hands to the printer command as plain text.
  const pid_t xterm = display.start({"xterm", "-geometry", "80x25", "-xrm", "XTerm*printerCommand: cat > " + screenFile,
                                     "-xrm", "XTerm*printAttributes: 0", "-e", "sh", "-c",
                                     std::string(ROULETTE_TYPED) + "; printf '\\033[i'; sleep 1"},
                                    {rouletteBreakKeys, "LC_ALL=C.UTF-8"});
  ASSERT_TRUE(display.waitForEnd(xterm, std::chrono::seconds(60))) << "roulette did not end in xterm";
  const std::string screen = readFile(screenFile);
  ASSERT_NE(screen.find("NUMBER ? *Break*"), std::string::npos) << "the last screen stays:\n" << screen;
  expectNoStrayText(screen);
}

TEST(RealTerminals, ABreakInTmuxLeavesBreakAndNoStrayCharacter) {
  if (!onPath("tmux")) GTEST_SKIP() << "tmux is not installed (scripts/install-deps test installs it)";
  // tmux's socket: a short path, whatever TMPDIR says.
  TempFolder dir("real-terminal", TempFolder::Under::slashTmp);
  const std::string tmux = "tmux -S " + dir.string() + "/socket -f /dev/null";
  const std::string start = "env '" + rouletteBreakKeys + "' LC_ALL=C.UTF-8 " + tmux + " new-session -d -x 80 -y 25 " +
                            ROULETTE_TYPED + " \\; set-option remain-on-exit on";
  ASSERT_EQ(std::system(start.c_str()), 0);
  std::string screen;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < until) {
    const std::string capture = dir.string() + "/screen.txt";
    if (std::system((tmux + " capture-pane -p > " + capture).c_str()) == 0) screen = readFile(capture);
    if (screen.find("*Break*") != std::string::npos &&
        std::system((tmux + " list-panes -F '#{pane_dead}' | grep -q 1").c_str()) == 0) {
      screen = readFile(capture);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::system((tmux + " kill-server").c_str());
  ASSERT_NE(screen.find("NUMBER ? *Break*"), std::string::npos) << "the last screen stays:\n" << screen;
  expectNoStrayText(screen);
}

}  // namespace
