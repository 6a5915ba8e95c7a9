// Ctrl-Z, in a terminal, is job control: under an interactive shell it stops
// the program with the terminal handed back as the shell had it, and fg takes
// the program back with its screen drawn whole, in the middle of an entry.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <string>

#include "pty_child.hpp"

namespace {

using terminal_testing::PtyChild;

// The settings `stty -g` printed after the mark, the last time.
std::string settingsAfter(const std::string& output, const std::string& mark) {
  const std::regex printed(mark + "-([0-9a-f:]+)-END");
  std::string last;
  for (auto it = std::sregex_iterator(output.begin(), output.end(), printed); it != std::sregex_iterator(); ++it) {
    last = (*it)[1];
  }
  return last;
}

TEST(SuspendKey, CtrlZStopsTheProgramToTheShellAndFgBringsItBackRedrawn) {
  PtyChild child([] {
    ::setenv("PS1", "READY> ", 1);
    ::setenv("ROULETTE_TYPED_KEYS", "", 1);  // roulette as a player starts it
    ::dup2(1, 2);  // the shell prompts and reports on its standard error
    ::execl("/bin/bash", "bash", "--norc", "--noprofile", "-i", static_cast<char*>(nullptr));
    return 127;
  });
  ASSERT_TRUE(child.waitFor("READY>"));
  child.send("echo BEFORE-$(stty -g)-END\r");
  ASSERT_TRUE(child.waitForOutput([](const std::string& out) { return !settingsAfter(out, "BEFORE").empty(); }));
  const std::string before = settingsAfter(child.output(), "BEFORE");

  child.send(std::string(ROULETTE_TYPED) + "\r");
  ASSERT_TRUE(child.waitFor("NUMBER OF PLAYERS (max. 4)?"));
  child.send("1");
  ASSERT_TRUE(child.waitFor("NUMBER OF PLAYERS (max. 4)? 1"));
  child.send("\x1a");
  ASSERT_TRUE(child.waitFor("Stopped")) << "the shell has the terminal";
  child.send("echo AFTER-$(stty -g)-END\r");
  ASSERT_TRUE(child.waitForOutput([](const std::string& out) { return !settingsAfter(out, "AFTER").empty(); }));
  EXPECT_EQ(settingsAfter(child.output(), "AFTER"), before) << "the terminal as the shell had it";

  const std::size_t stopped = child.output().size();
  child.send("fg\r");
  ASSERT_TRUE(child.waitForOutput(
      [stopped](const std::string& out) { return out.find("\x1b[?2026l", stopped) != std::string::npos; }))
      << "redrawn whole";
  EXPECT_TRUE(child.screenContains("NUMBER OF PLAYERS (max. 4)? 1"));
  EXPECT_FALSE(child.screenContains("Stopped")) << "nothing of the shell's left over";
  // The entry goes on where it was.
  child.send("\r");
  EXPECT_TRUE(child.waitFor("HOW MANY CHIPS"));
  child.send("\x03");
  ASSERT_TRUE(child.waitFor("*Break*"));
  child.send("exit\r");
  EXPECT_TRUE(WIFEXITED(child.waitForEnd()));
}

}  // namespace
