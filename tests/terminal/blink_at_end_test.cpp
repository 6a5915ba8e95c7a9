// A program that ends while its blinking cells are in their blank phase still
// leaves them readable: after the end nothing blinks them back on.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "console/console.hpp"
#include "console_state.hpp"
#include "platform/terminal/terminal_platform.hpp"
#include "support/clock_waits.hpp"
#include "support/pty_child.hpp"

namespace {

using console::Console;
using console::platform::blinkPhaseOn;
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
      auto& platform = *console::consoleState(c).platform;
      while (!blinkPhaseOn(platform.now())) testing_support::waitTicks(c, 1);
      while (blinkPhaseOn(platform.now())) testing_support::waitTicks(c, 1);
    });
  });
  const int status = child.waitForEnd();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(child.screen().rowText(3), "    You did it");
}

}  // namespace

namespace {

struct EndCursor {
  const char* name;
  int width;
  int column;          // the console's cursor column at the end
  int terminalColumn;  // where the shell goes on
};

void PrintTo(const EndCursor& c, std::ostream* os) { *os << c.name; }

class ShellGoesOn : public ::testing::TestWithParam<EndCursor> {};

// The shell goes on at the console's cursor; at the start of a line that is the
// terminal's first column, also when the 40-column screen stands centred.
TEST_P(ShellGoesOn, AtTheConsolesCursor) {
  const EndCursor c = GetParam();
  terminal_testing::PtyChild child([c] {
    Console con(std::make_unique<TerminalPlatform>(0, 1, TerminalOptions{}));
    return con.run([c](Console& k) {
      k.setWidth(c.width);
      k.locate(23, c.column);
    });
  });
  const int status = child.waitForEnd();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(child.screen().cursorRow(), 23);
  EXPECT_EQ(child.screen().cursorColumn(), c.terminalColumn);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShellGoesOn,
    ::testing::Values(EndCursor{"EightyColumnsLineStart", 80, 1, 1}, EndCursor{"EightyColumnsInTheLine", 80, 9, 9},
                      EndCursor{"FortyColumnsLineStart", 40, 1, 1}, EndCursor{"FortyColumnsInTheLine", 40, 9, 29}),
    [](const ::testing::TestParamInfo<EndCursor>& test) { return std::string(test.param.name); });

}  // namespace
