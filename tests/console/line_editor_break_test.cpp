// Ctrl-C and Ctrl-Break during an entry stop the program with "*Break*".
#include <functional>

#include <gtest/gtest.h>

#include "keyboard.hpp"
#include "keyboard_script.hpp"
#include "support/headless_console.hpp"

namespace {

using namespace keyboard_script;
using testing_support::HeadlessConsole;

// Plays a scripted entry into a headless console, interrupts it with a break key and checks the
// exit code, the text left on the screen and the cursor. The first table pairs two break keys with
// two input calls, and the second changes the screen mode or width before the entry starts. The
// checks run after run has returned its code. A separate test shows the same character reaching a
// key poll as plain input.
struct BreakCase {
  const char* name;
  Key key;
  bool values;  // through inputValues rather than inputLine
};

std::ostream& operator<<(std::ostream& out, const BreakCase& c) { return out << c.name; }

class BreakDuringEntry : public ::testing::TestWithParam<BreakCase> {};

TEST_P(BreakDuringEntry, ShowsBreakAndEndsTheProgram) {
  HeadlessConsole h;
  // Home puts the cursor back on the 1, so the row check can tell "*Break*" added after the whole
  // entry from text written over it at the cursor.
  h.platform.type("12").press(home).press(GetParam().key).type("34\r");
  bool returned = false;
  const int code = h.run([&](console::Console& c) {
    c.locate(3, 1);
    if (GetParam().values) {
      c.inputInteger("Bet");
    } else {
      c.inputLine("Bet: ");
    }
    // Reached only if the input call comes back, which a break must prevent.
    returned = true;
  });
  EXPECT_FALSE(returned);
  EXPECT_EQ(code, console::breakExitCode);
  // Were breakExitCode zero, a break would look like a normal end, which run reports as 0.
  EXPECT_NE(code, 0);
  EXPECT_TRUE(h.platform.finished());
  EXPECT_EQ(h.platform.exitCode(), console::breakExitCode);
  const std::string prompt = GetParam().values ? "Bet? " : "Bet: ";
  EXPECT_EQ(h.row(3).substr(0, prompt.size() + 9), prompt + "12*Break*");
  EXPECT_EQ(h.con.cursorRow(), 4);
  EXPECT_EQ(h.con.cursorColumn(), 1);
  EXPECT_FALSE(h.con.cursorVisible());
  EXPECT_FALSE(h.platform.lastFrame().cursorVisible);
  // The three are 3, 4 and Enter.
  EXPECT_EQ(h.platform.keysLeft(), 3u);  // nothing after the break was read
}

INSTANTIATE_TEST_SUITE_P(
    Table, BreakDuringEntry,
    ::testing::Values(BreakCase{"CtrlCInALine", {3, 46}, false}, BreakCase{"CtrlBreakInALine", ctrlBreak, false},
                      BreakCase{"CtrlCInAValue", {3, 46}, true}, BreakCase{"CtrlBreakInAValue", ctrlBreak, true}),
    [](const ::testing::TestParamInfo<BreakCase>& test) { return std::string(test.param.name); });

TEST(BreakDuringEntry, CtrlCInAPollLoopIsAnOrdinaryKey) {
  HeadlessConsole h;
  h.platform.type("\x03");
  console::KeyString key;
  EXPECT_EQ(h.run([&](console::Console& c) { key = c.pollKey(); }), 0);
  EXPECT_EQ(key, "\x03");
}

}  // namespace

namespace {

struct ModeCase {
  const char* name;
  std::function<void(console::Console&)> enter;
};

// Must stay in the namespace of ModeCase, because googletest finds it by argument-dependent
// lookup.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class BreakInAnotherMode : public ::testing::TestWithParam<ModeCase> {};

// The mode the program started in comes back at its end, but the screen the
// break was shown on stays in view.
TEST_P(BreakInAnotherMode, LeavesTheBrokenEntryInView) {
  HeadlessConsole h;
  h.platform.type("12").press({3, 46});
  const int code = h.run([&](console::Console& c) {
    GetParam().enter(c);
    c.locate(3, 1);
    c.inputLine("Bet: ");
  });
  EXPECT_EQ(code, console::breakExitCode);
  // Read from the platform's shown picture, because the console itself is back in its starting
  // mode by now.
  EXPECT_EQ(h.platform.shownRow(3).substr(0, 14), "Bet: 12*Break*");
  EXPECT_EQ(h.con.width(), 80);
  EXPECT_EQ(h.con.screenMode(), console::ScreenMode::text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BreakInAnotherMode,
    ::testing::Values(ModeCase{"Graphics", [](console::Console& c) { c.setScreenMode(console::ScreenMode::graphics); }},
                      ModeCase{"FortyColumns", [](console::Console& c) { c.setWidth(40); }}),
    [](const ::testing::TestParamInfo<ModeCase>& test) { return std::string(test.param.name); });

}  // namespace
