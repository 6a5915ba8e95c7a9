// Text that reaches the terminal at once, a paste in one write or a bracketed
// paste, is taken into an entry whole with its Enter, however much more it is
// than the 15 keys the keyboard keeps.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "console/console.hpp"
#include "platform/terminal/terminal_platform.hpp"
#include "roulette/roulette_game.hpp"
#include "support/pty_child.hpp"

namespace {

using console::Console;
using namespace console::platform::terminal;
using terminal_testing::PtyChild;

// Two entries, each shown back between brackets.
int twoEntries() {
  Console con(std::make_unique<TerminalPlatform>(0, 1, TerminalOptions{}));
  return con.run([](Console& c) {
    c.clearScreen();
    const std::string first = c.inputLine("First? ");
    c.printString("GOT[" + first + "]");
    const std::string second = c.inputLine("Second? ");
    c.printString("AND[" + second + "]");
  });
}

TEST(TypedTogether, FortyCharactersPastedInOneWriteReachTheEntryWhole) {
  PtyChild child(twoEntries);
  ASSERT_TRUE(child.waitFor("First?"));
  const std::string forty = "Ann Smith, 12 Long Road, Little Hampton";
  ASSERT_EQ(forty.size(), 39u);
  child.send(forty + "\r");
  ASSERT_TRUE(child.waitFor("GOT[" + forty + "]"));
  child.send("x\r");
  ASSERT_TRUE(child.waitFor("AND[x]"));
  EXPECT_TRUE(WIFEXITED(child.waitForEnd()));
}

TEST(TypedTogether, ABracketedPasteReachesTheEntryWholeAndItsLineBreakIsEnter) {
  PtyChild child(twoEntries);
  ASSERT_TRUE(child.waitFor("First?"));
  ASSERT_NE(child.output().find("\x1b[?2004h"), std::string::npos) << "pastes bracketed";
  // As a terminal sends a paste of two lines: both entries typed from it.
  child.send("\x1b[200~pasted into the first entry, whole\nand the second\x1b[201~");
  ASSERT_TRUE(child.waitFor("GOT[pasted into the first entry, whole]"));
  child.send("\r");
  ASSERT_TRUE(child.waitFor("AND[and the second]"));
  EXPECT_TRUE(WIFEXITED(child.waitForEnd()));
  EXPECT_GT(child.output().rfind("\x1b[?2004l"), child.output().rfind("\x1b[?2004h")) << "and no more after";
}

TEST(TypedTogether, RouletteTakesTwentyBlanksAndAOnePastedAtItsFirstQuestion) {
  PtyChild child([] {
    Console con(std::make_unique<TerminalPlatform>(0, 1, TerminalOptions{}));
    return con.run(roulette::runRoulette);
  });
  ASSERT_TRUE(child.waitFor("NUMBER OF PLAYERS (max. 4)?"));
  child.send(std::string(20, ' ') + "1\r");
  EXPECT_TRUE(child.waitFor("HOW MANY CHIPS"));
}

}  // namespace
