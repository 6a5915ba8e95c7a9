// A program ended by a signal leaves its last screen whole, with the shell's
// prompt on a new line below row 25, wherever the console's cursor was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstring>
#include <string>

#include "console/console.hpp"
#include "platform/terminal/terminal_platform.hpp"
#include "support/pty_child.hpp"

namespace {

using console::Console;
using namespace console::platform::terminal;
using terminal_testing::PtyChild;

// A whole screen with the cursor near the top, as the maze has it.
int screenWithCursorAtTheTop() {
  Console con(std::make_unique<TerminalPlatform>(0, 1, TerminalOptions{}));
  return con.run([](Console& c) {
    c.clearScreen();
    for (int row = 1; row <= 25; ++row) {
      c.locate(row, 1);
      c.printString("row " + std::to_string(row), console::PrintEnd::stay);
    }
    c.locate(2, 10);
    while (c.pollKey().empty()) {
    }
  });
}

TEST(SignalEnding, TheShellGoesOnBelowTheWholeLastScreen) {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGALRM, SIGSEGV}) {
    SCOPED_TRACE(strsignal(signal));
    for (const int rows : {25, 30}) {
      SCOPED_TRACE(rows);
      PtyChild child(screenWithCursorAtTheTop, rows, 80);
      ASSERT_TRUE(child.waitFor("row 25"));
      child.signal(signal);
      const int status = child.waitForEnd();
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(WTERMSIG(status), signal);
      // In a terminal of exactly 25 rows the new line scrolls the screen up one.
      const int shift = rows == 25 ? 1 : 0;
      for (int row = 2; row <= 25; ++row) {
        EXPECT_EQ(child.screen().rowText(row - shift), "row " + std::to_string(row));
      }
      EXPECT_EQ(child.screen().cursorRow(), 26 - shift) << "a new line after row 25";
      EXPECT_EQ(child.screen().cursorColumn(), 1);
      EXPECT_EQ(child.screen().rowText(26 - shift), "") << "nothing of the screen where the shell goes on";
    }
  }
}

}  // namespace
