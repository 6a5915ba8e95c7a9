// Ctrl-Z, in a terminal, is job control: under an interactive shell it stops
// the program with the terminal handed back as the shell had it, and fg takes
// the program back with its screen drawn whole, where it was: in roulette's
// entry, or in the maze chase's play.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>

#include "support/pty_child.hpp"
#include "support/temp_folder.hpp"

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

// An interactive bash on the terminal, with job control.
std::function<int()> interactiveShell() {
  return [] {
    ::setenv("PS1", "READY> ", 1);
    ::setenv("ROULETTE_TYPED_KEYS", "", 1);  // roulette as a player starts it
    ::dup2(1, 2);                            // the shell prompts and reports on its standard error
    ::execl("/bin/bash", "bash", "--norc", "--noprofile", "-i", static_cast<char*>(nullptr));
    return 127;
  };
}

std::string shellsSettings(PtyChild& shell, const std::string& mark) {
  shell.send("echo " + mark + "-$(stty -g)-END\r");
  if (!shell.waitForOutput([&mark](const std::string& out) { return !settingsAfter(out, mark).empty(); })) return {};
  return settingsAfter(shell.output(), mark);
}

// Ctrl-Z stops the program to the shell, with the terminal as the shell had it;
// fg takes it back, drawn whole.
void stopAndGoOn(PtyChild& shell, const std::string& before) {
  shell.send("\x1a");
  ASSERT_TRUE(shell.waitFor("Stopped")) << "the shell has the terminal";
  EXPECT_EQ(shellsSettings(shell, "AFTER"), before) << "the terminal as the shell had it";
  const std::size_t stopped = shell.output().size();
  shell.send("fg\r");
  ASSERT_TRUE(shell.waitForOutput([stopped](const std::string& out) {
    return out.find("\x1b[?2026l", stopped) != std::string::npos;
  })) << "redrawn whole";
  EXPECT_FALSE(shell.screenContains("Stopped")) << "nothing of the shell's left over";
}

void breakAndLeave(PtyChild& shell) {
  shell.send("\x03");
  ASSERT_TRUE(shell.waitFor("*Break*"));
  shell.send("exit\r");
  EXPECT_TRUE(WIFEXITED(shell.waitForEnd()));
}

TEST(SuspendKey, CtrlZInAnEntryStopsTheProgramToTheShellAndFgBringsItBackRedrawn) {
  PtyChild shell(interactiveShell());
  ASSERT_TRUE(shell.waitFor("READY>"));
  const std::string before = shellsSettings(shell, "BEFORE");
  ASSERT_FALSE(before.empty());
  shell.send(std::string(ROULETTE_TYPED) + "\r");
  ASSERT_TRUE(shell.waitFor("NUMBER OF PLAYERS (max. 4)?"));
  shell.send("1");
  ASSERT_TRUE(shell.waitFor("NUMBER OF PLAYERS (max. 4)? 1"));
  stopAndGoOn(shell, before);
  EXPECT_TRUE(shell.screenContains("NUMBER OF PLAYERS (max. 4)? 1"));
  // The entry goes on where it was.
  shell.send("\r");
  EXPECT_TRUE(shell.waitFor("HOW MANY CHIPS"));
  breakAndLeave(shell);
}

TEST(SuspendKey, CtrlZInPlayStopsTheMazeAndFgLetsItGoOn) {
  const testing_support::TempFolder scores("suspend-key");
  PtyChild shell(interactiveShell());
  ASSERT_TRUE(shell.waitFor("READY>"));
  const std::string before = shellsSettings(shell, "BEFORE");
  ASSERT_FALSE(before.empty());
  shell.send("cd " + scores.string() + " && " + MAZECHASE_PROGRAM + "\r");
  ASSERT_TRUE(shell.waitFor("How many GHOSTS (1 to 4)?"));
  shell.send("2\r");
  ASSERT_TRUE(shell.waitFor("Press ESCape"));
  const std::size_t playing = shell.output().size();
  ASSERT_TRUE(shell.waitForOutput([playing](const std::string& out) { return out.size() > playing + 500; }))
      << "the ghosts move";
  stopAndGoOn(shell, before);
  EXPECT_TRUE(shell.screenContains("Press ESCape"));
  const std::size_t resumed = shell.output().size();
  EXPECT_TRUE(shell.waitForOutput([resumed](const std::string& out) { return out.size() > resumed + 500; }))
      << "the ghosts move on";
  shell.send("\x1b");  // Esc leaves the maze for the closing notice
  ASSERT_TRUE(shell.waitFor("Distribution Encouraged!"));
  shell.send("exit\r");
  EXPECT_TRUE(WIFEXITED(shell.waitForEnd()));
}

}  // namespace
