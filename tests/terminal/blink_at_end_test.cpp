// A program that ends while its blinking cells are in their blank phase still
// leaves them readable: after the end nothing blinks them back on.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "console/console.hpp"
#include "console_state.hpp"
#include "platform/terminal/terminal_platform.hpp"
#include "pty_child.hpp"

namespace {

using console::Console;
using namespace console::platform::terminal;

TEST(TerminalSession, BlinkingTextEndedInItsBlankPhaseStaysOnTheLastScreen) {
  terminal_testing::PtyChild child([] {
    Console con(std::make_unique<TerminalPlatform>(0, 1, TerminalOptions{}));
    return con.run([](Console& c) {
      c.clearScreen();
      c.locate(3, 5);
      c.setColor(20, 7);
      c.printString("You did it", console::PrintEnd::stay);
      c.setColor(7, 0);
      c.locate(23, 1);
      // End just after the blink turns the text blank, a whole half period from turning it back.
      auto& platform = *c.state().platform;
      while (!blinkPhaseOn(platform.now())) c.pollKey();
      while (blinkPhaseOn(platform.now())) c.pollKey();
    });
  });
  const int status = child.waitForEnd();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(child.screen().rowText(3), "    You did it");
}

}  // namespace
