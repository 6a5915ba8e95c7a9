/*
 * Runs small programs on a headless console and makes them fail, either by a console call with an
 * argument out of range or by an exception of their own. Both must end the program with exit code
 * 1, after a message at the start of a row, a prompt below it and one key. Since the program is
 * over when run returns, the key is queued beforehand with a delay, and the screen, clock and
 * remaining keys are examined afterwards. Calls at the ends of the ranges and ordinary program
 * ends form the counterpart, with exit code 0.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "support/case_names.hpp"
#include "support/headless_console.hpp"

using console::Console;
using testing_support::HeadlessConsole;

namespace {

// where is the name the message must give after "Error 05 occurred in", and it also labels the
// case in test output.
struct BadCall {
  const char* where;
  std::function<void(Console&)> call;
  // A program that changed the display mode gets its starting mode back at the
  // end, which clears the message after the key.
  bool screenKept = true;
};

void PrintTo(const BadCall& c, std::ostream* out) { *out << c.where; }

class FatalErrors : public ::testing::TestWithParam<BadCall> {};

TEST_P(FatalErrors, EndTheProgramWithErrorFiveAfterOneKey) {
  HeadlessConsole h;
  h.platform.type("ab");  // typed ahead: discarded
  h.platform.after(testing_support::seconds(5)).type("k");
  // Stays false only if the bad call does not return to the program.
  bool after = false;
  const int code = h.run([&](Console& c) {
    c.locate(10, 1);
    // Leaves text on the row before the failure. The search below compares from column 1, so the
    // message must start on a row of its own and not run on behind "before".
    c.printString("before", console::PrintEnd::stay);
    GetParam().call(c);
    after = true;
  });
  EXPECT_FALSE(after);
  EXPECT_EQ(code, 1);
  // With the starting mode back, the message is gone from the screen, so the restored width is all
  // that is left to check.
  if (!GetParam().screenKept) {
    EXPECT_EQ(h.con.width(), 80);
    return;
  }
  const std::string message = "Error 05 occurred in " + std::string(GetParam().where);
  // The search stops at row 24 because the prompt is expected one row further down, and 25 is the
  // last row.
  int row = 1;
  while (row < 25 && h.row(row).substr(0, message.size()) != message) ++row;
  ASSERT_LT(row, 25) << h.screen();
  EXPECT_EQ(h.row(row + 1).substr(0, 31), "Hit any key to return to system");
  // None of the three keys may be left: a and b are dropped and k answers the prompt.
  EXPECT_EQ(h.platform.keysLeft(), 0u);
  // the key that ends it is the one typed after the pause, not one typed ahead
  EXPECT_GE(h.platform.now(), 9 * 3600 * 1'000'000LL + 5'000'000LL);
}

// Most entries lie one step outside a range, such as row 26 or column 81. Empty braces leave an
// argument out, so that only the one under test can be at fault. Entries that first change the
// width or the screen mode pass false for screenKept.
INSTANTIATE_TEST_SUITE_P(Table, FatalErrors,
                         ::testing::Values(BadCall{"locate", [](Console& c) { c.locate(26, 1); }},
                                           BadCall{"locate", [](Console& c) { c.locate(0); }},
                                           BadCall{"locate", [](Console& c) { c.locate(1, 81); }},
                                           BadCall{"locate",
                                                   [](Console& c) {
                                                     // Column 41 is valid at width 80, so the width has
                                                     // to change first for the call to fail.
                                                     c.setWidth(40);
                                                     c.locate(1, 41);
                                                   },
                                                   false},
                                           BadCall{"locate", [](Console& c) { c.locate({}, {}, 2); }},
                                           BadCall{"locate", [](Console& c) { c.locate({}, {}, 1, 32); }},
                                           BadCall{"locate", [](Console& c) { c.locate({}, {}, 1, 0, 32); }},
                                           BadCall{"locate", [](Console& c) { c.locate({}, {}, {}, {}, -1); }},
                                           BadCall{"screenCell", [](Console& c) { c.screenCell(0, 1); }},
                                           BadCall{"screenCell", [](Console& c) { c.screenCell(26, 1); }},
                                           BadCall{"screenCell", [](Console& c) { c.screenCell(1, 0); }},
                                           BadCall{"screenCell", [](Console& c) { c.screenCell(1, 81); }},
                                           BadCall{"screenCell",
                                                   [](Console& c) {
                                                     c.setWidth(40);
                                                     c.screenCell(1, 41);
                                                   },
                                                   false},
                                           BadCall{"readScreenByte", [](Console& c) { c.readScreenByte(-1); }},
                                           BadCall{"readScreenByte", [](Console& c) { c.readScreenByte(4000); }},
                                           BadCall{"readScreenByte",
                                                   [](Console& c) {
                                                     // The screen memory shrinks with the width: 40 x 25
                                                     // cells of two bytes make 2000, so 1999 is the last
                                                     // offset, while at width 80 it is 3999.
                                                     c.setWidth(40);
                                                     c.readScreenByte(2000);
                                                   },
                                                   false},
                                           BadCall{"writeScreenByte", [](Console& c) { c.writeScreenByte(-1, 65); }},
                                           BadCall{"writeScreenByte", [](Console& c) { c.writeScreenByte(4000, 65); }},
                                           BadCall{"writeScreenByte",
                                                   [](Console& c) {
                                                     c.setWidth(40);
                                                     c.writeScreenByte(2000, 65);
                                                   },
                                                   false},
                                           BadCall{"setColor", [](Console& c) { c.setColor(32); }},
                                           BadCall{"setColor", [](Console& c) { c.setColor(1, 16); }},
                                           BadCall{"setColor", [](Console& c) { c.setColor(1, 1, 16); }},
                                           BadCall{"setColor",
                                                   [](Console& c) {
                                                     // Colour 1 is within range in text mode; here it is
                                                     // the graphics mode that makes the call an error.
                                                     c.setScreenMode(console::ScreenMode::graphics);
                                                     c.setColor(1);
                                                   },
                                                   false},
                                           BadCall{"setWidth", [](Console& c) { c.setWidth(60); }},
                                           BadCall{"penQuery", [](Console& c) { c.penQuery(10); }},
                                           BadCall{"penQuery", [](Console& c) { c.penQuery(-1); }}),
                         testing_support::printedCases());

// The other side of each range above: its ends are taken without an error.
TEST(ArgumentRanges, EveryEndOfARangeIsTaken) {
  HeadlessConsole h;
  const int code = h.run([](Console& c) {
    // An error in any of these calls would end the program with code 1, so the 0 checked after the
    // run covers the calls that have no expectation of their own.
    c.locate(25, 80, 1, 31, 31);
    c.locate(1, 1, 0, 0, 0);
    c.setColor(31, 15, 15);
    // Colour 31 is 16 + 15: the 16 becomes the blink bit, 128, and 15 stays as the foreground. Of
    // background 15 only the low three bits remain, 7, which gives 128 + 112 + 15 = 255.
    EXPECT_EQ(c.attribute(), 128 + 16 * 7 + 15) << "blinking white on light grey";
    c.setColor(0, 0, 0);
    // 80 x 25 cells of two bytes take 4000 bytes, so 0 and 3999 are the first and last offsets.
    c.writeScreenByte(3999, 65);
    EXPECT_EQ(c.readScreenByte(3999), 65);
    c.writeScreenByte(0, 66);
    EXPECT_EQ(c.readScreenByte(0), 66);
  });
  EXPECT_EQ(code, 0) << h.screen();
}

// No key is queued here, unlike in the fatal cases: an ordinary end has no prompt to answer, and
// the text printed stays on the screen.
TEST(ProgramEnd, EndProgramReturnsItsCodeAndLeavesTheScreen) {
  HeadlessConsole h;
  const int code = h.run([](Console& c) {
    c.printString("bye");
    c.endProgram(0);
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(h.platform.finished());
  EXPECT_EQ(h.row(1).substr(0, 3), "bye");
}

// The program returns without undoing its own setWidth, so the 80 columns seen afterwards come
// from the end of the run.
TEST(ProgramEnd, AChangedWidthIsRestoredAtTheEnd) {
  HeadlessConsole h;
  h.run([](Console& c) {
    c.setWidth(40);
    c.printString("forty");
  });
  EXPECT_EQ(h.con.width(), 80);
}

}  // namespace

namespace {

// fail must throw and not return. message is compared as the beginning of a row, so it may be
// shorter than the row shown.
struct Escape {
  const char* name;
  std::function<void(Console&)> fail;
  const char* message;
};

void PrintTo(const Escape& e, std::ostream* os) { *os << e.name; }

class EscapedExceptions : public ::testing::TestWithParam<Escape> {};

// Whatever a program throws ends it as a fatal error that names it, with the
// display restored (the text mode it started in) and exit code 1.
TEST_P(EscapedExceptions, EndAsAFatalErrorNamingWhatWentWrong) {
  HeadlessConsole h;
  h.platform.after(testing_support::seconds(5)).type("k");
  bool after = false;
  const int code = h.run([&](Console& c) {
    // The width is changed and a tune started before the failure, so that the end has state to put
    // back and does not begin from an idle console.
    c.setWidth(40);
    c.playMusic("mbn20n30n40");
    GetParam().fail(c);
    after = true;
  });
  EXPECT_FALSE(after);
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(h.platform.finished());
  EXPECT_EQ(h.platform.exitCode(), 1);
  EXPECT_EQ(h.con.width(), 80);
  // k is the only key queued and comes after five seconds; had the program ended without waiting,
  // it would still be there.
  EXPECT_EQ(h.platform.keysLeft(), 0u) << "the fatal error waits for its key";
}

TEST_P(EscapedExceptions, ShowTheMessageOnOneRow) {
  HeadlessConsole h;
  h.platform.after(testing_support::seconds(5)).type("k");
  h.run([&](Console& c) {
    // The width is left alone in this test, because restoring a changed one would clear the
    // message that is looked for below.
    c.locate(3, 1);
    GetParam().fail(c);
  });
  const std::string message = GetParam().message;
  int row = 1;
  while (row < 25 && h.row(row).substr(0, message.size()) != message) ++row;
  ASSERT_LT(row, 25) << h.screen();
  // The prompt directly below also proves the cut: 200 characters in 80 columns would otherwise
  // run on into this row.
  EXPECT_EQ(h.row(row + 1).substr(0, 31), "Hit any key to return to system");
}

// The cases cover the ways a thrown value can be named: by its what() text, including that of an
// empty std::function being called, by a fixed phrase for an int, which has no what(), and by a
// text too long for the row, of which only the beginning is expected.
INSTANTIATE_TEST_SUITE_P(
    Table, EscapedExceptions,
    ::testing::Values(
        Escape{"StandardException", [](Console&) { throw std::runtime_error("the disk is full"); },
               "Error 51 occurred in the program (the disk is full)"},
        Escape{"CallOfNoFunction", [](Console&) { std::function<void()>{}(); },
               "Error 51 occurred in the program (bad_function_call)"},
        Escape{"NotAnException", [](Console&) { throw 42; }, "Error 51 occurred in the program (an unknown exception)"},
        Escape{"LongMessageCutToTheRow", [](Console&) { throw std::runtime_error(std::string(200, 'x')); },
               "Error 51 occurred in the program (xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"}),
    [](const ::testing::TestParamInfo<Escape>& test) { return std::string(test.param.name); });

}  // namespace
