// The mouse as the light pen in a terminal: reports written into a
// pseudo-terminal reach the console's pen store through the sampler's thread,
// and the terminal is asked for mouse reports only while the pen is on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "platform/terminal/terminal_platform.hpp"
#include "pseudo_terminal.hpp"
#include "support/clock_waits.hpp"
#include "support/wait_limit.hpp"

namespace {

using console::Console;
using console::ResumePoint;
using namespace console::platform::terminal;

constexpr std::string_view reportsOn = "\x1b[?1002h\x1b[?1006h";
constexpr std::string_view reportsOff = "\x1b[?1006l\x1b[?1002l";

// Only reached when something is broken, however loaded the machine.
std::chrono::steady_clock::time_point waitLimit() {
  return std::chrono::steady_clock::now() + std::chrono::seconds(20);
}

// Event checks (each empty pair sleeps to the next tick) until done.
bool checkUntil(Console& c, const Pty& pty, const std::function<bool()>& done) {
  const testing_support::WaitLimit inside(std::chrono::seconds(25), "the end of a check for events");
  for (const auto limit = waitLimit(); !done() && std::chrono::steady_clock::now() < limit;) {
    c.checkEvents();
    pty.output();
  }
  return done();
}

TEST(TerminalPenThreaded, MouseReportsArePenReadingsOnlyWhileThePenIsOn) {
  Pty pty;
  auto platform = std::make_unique<TerminalPlatform>(pty.slave, pty.slave, TerminalOptions{});
  TerminalPlatform& terminal = *platform;
  Console con(std::move(platform));
  EXPECT_EQ(pty.output().find(reportsOn), std::string::npos) << "no reports before the pen is on";
  con.run([&](Console& c) {
    int presses = 0;
    c.penOn();
    EXPECT_NE(pty.output().find(reportsOn), std::string::npos);
    c.setPenHandler([&]() -> std::optional<ResumePoint> {
      ++presses;
      return std::nullopt;
    });

    // Left button down at terminal column 31, row 6: the pen at the cell's centre.
    pty.send("\x1b[<0;31;6M");
    ASSERT_TRUE(checkUntil(c, pty, [&] { return presses == 1; }));
    EXPECT_EQ(c.penQuery(6), 6);
    EXPECT_EQ(c.penQuery(7), 31);
    EXPECT_EQ(c.penQuery(1), 30 * 8 + 4);
    EXPECT_EQ(c.penQuery(2), 5 * 8 + 4);
    EXPECT_EQ(c.penQuery(3), -1);

    // Dragged with the button held: the latest cell follows, no new press.
    pty.send("\x1b[<32;33;7M");
    ASSERT_TRUE(checkUntil(c, pty, [&] { return c.penQuery(8) == 7 && c.penQuery(9) == 33; }));
    EXPECT_EQ(c.penQuery(4), 32 * 8 + 4);
    EXPECT_EQ(c.penQuery(5), 6 * 8 + 4);
    pty.send("\x1b[<0;33;7m");
    ASSERT_TRUE(checkUntil(c, pty, [&] { return c.penQuery(3) == 0; }));
    EXPECT_EQ(presses, 1);

    // A click whose release arrives with its press still counts, once.
    pty.send("\x1b[<0;10;2M\x1b[<0;10;2m");
    ASSERT_TRUE(checkUntil(c, pty, [&] { return presses == 2; }));
    EXPECT_EQ(c.penQuery(6), 2);
    EXPECT_EQ(c.penQuery(7), 10);
    // The wheel is no pen.
    pty.send("\x1b[<64;12;12M");

    c.penOff();
    EXPECT_NE(pty.output().find(reportsOff), std::string::npos);
    // A report that comes anyway (sent before the terminal saw the mode change)
    // is no pen reading; the key behind it shows that it was read.
    pty.send("\x1b[<0;5;5Mk");
    EXPECT_EQ(testing_support::pollKeyFor(c, std::chrono::seconds(20)), "k");
    EXPECT_FALSE(terminal.readPen().triggered);
    EXPECT_EQ(c.penQuery(3), 0);
    EXPECT_EQ(presses, 2);
  });
}

}  // namespace

namespace {

// Reads what the terminal has sent until the latest mouse report is at the cell.
bool pumpUntilReportAt(TerminalPlatform& terminal, int row, int column) {
  for (const auto limit = waitLimit(); std::chrono::steady_clock::now() < limit;) {
    terminal.waitForActivity(terminal.now() + 10'000);
    const auto report = terminal.pen();
    if (report && report->row == row && report->column == column) return true;
  }
  return false;
}

// The sampler reads once a tick: a release and a new click between two readings
// still show as not triggered, then triggered at the click, so the click is a
// new press and not the old one held on.
TEST(TerminalPen, AClickBetweenTwoReadingsAfterAHeldPressIsANewPress) {
  Pty pty;
  TerminalPlatform terminal(pty.slave, pty.slave, TerminalOptions{});
  terminal.trackPen(true);
  pty.send("\x1b[<0;31;6M");
  ASSERT_TRUE(pumpUntilReportAt(terminal, 6, 31));
  const auto held = terminal.readPen();
  EXPECT_TRUE(held.triggered);
  EXPECT_EQ(held.row, 5);
  EXPECT_EQ(held.column, 30);

  pty.send("\x1b[<0;31;6m\x1b[<0;10;2M\x1b[<0;10;2m");
  ASSERT_TRUE(pumpUntilReportAt(terminal, 2, 10));
  EXPECT_FALSE(terminal.penTriggered());
  EXPECT_FALSE(terminal.readPen().triggered);
  const auto click = terminal.readPen();
  EXPECT_TRUE(click.triggered);
  EXPECT_EQ(click.row, 1);
  EXPECT_EQ(click.column, 9);
  EXPECT_FALSE(terminal.readPen().triggered);
  terminal.finish(0);
}

}  // namespace
