// inputValues and inputLine on the screen: the prompt, the question mark,
// "Redo from start" with its empty rows, and the values delivered.
#include <gtest/gtest.h>

#include "keyboard_script.hpp"
#include "support/case_names.hpp"
#include "support/headless_console.hpp"

namespace {

using namespace keyboard_script;
using console::ValueKind;
using testing_support::expectGolden;
using testing_support::HeadlessConsole;

// Drops blanks at the end only, since those at the start show in which column the text began. A
// row of nothing but blanks becomes an empty string.
std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The rows from the given one down, trailing blanks removed.
std::vector<std::string> rowsFrom(const HeadlessConsole& h, int first, int count) {
  std::vector<std::string> rows;
  // Rows count from 1, so a first row of 16 and a count of 10 cover rows 16 to 25.
  for (int r = first; r < first + count; ++r) rows.push_back(trimmed(h.row(r)));
  return rows;
}

// What is typed before Enter, and the integer that must come back.
struct IntegerEntryCase {
  const char* typed;
  int value;
};

class AsksForOneInteger : public ::testing::TestWithParam<IntegerEntryCase> {};

TEST_P(AsksForOneInteger, ReadsTheEntry) {
  HeadlessConsole h;
  h.platform.type(std::string(GetParam().typed) + "\r");
  // No case in the table expects -1, so a run that never stores a result can't pass.
  std::int16_t value = -1;
  h.run([&](console::Console& c) { value = c.inputInteger("How many GHOSTS (1 to 4)"); });
  EXPECT_EQ(value, GetParam().value);
  // The expected row is trimmed too, because an empty entry or a blank typed last leaves blanks at
  // its end.
  EXPECT_EQ(trimmed(h.row(1)), trimmed("How many GHOSTS (1 to 4)? " + std::string(GetParam().typed)));
  EXPECT_EQ(h.con.cursorRow(), 2);
  EXPECT_EQ(h.con.cursorColumn(), 1);
  EXPECT_EQ(trimmed(h.row(3)), "");  // asked once
}

// The same number rules as for the value reader, here by way of the keyboard: blanks are dropped
// and halves go to the even neighbour.
INSTANTIATE_TEST_SUITE_P(
    Table, AsksForOneInteger,
    ::testing::Values(IntegerEntryCase{"", 0}, IntegerEntryCase{" 7 ", 7}, IntegerEntryCase{"1 2", 12},
                      IntegerEntryCase{"2.5", 2}, IntegerEntryCase{"-3.5", -4}, IntegerEntryCase{"&H1F", 31}),
    testing_support::namedCases([](const IntegerEntryCase& c) { return std::string("typed_") + c.typed; }));

TEST(RedoFromStart, ABadNumberLeavesOneEmptyRow) {
  HeadlessConsole h;
  h.platform.type("abc\r7\r");
  std::int16_t value = -1;
  h.run([&](console::Console& c) {
    c.locate(2, 1);
    value = c.inputInteger("Age");
  });
  EXPECT_EQ(value, 7);
  // Enter takes the cursor to row 3, and the message starts one row further down, which leaves row
  // 3 empty. The prompt then comes again in full on row 5.
  EXPECT_EQ(rowsFrom(h, 1, 7), (std::vector<std::string>{"", "Age? abc", "", "Redo from start", "Age? 7", "", ""}));
  EXPECT_EQ(h.con.cursorRow(), 6);
}

// 40000 is well formed but above 32767, and this kind of failure shows one empty row more than a
// bad form does.
TEST(RedoFromStart, ANumberOutOfRangeLeavesTwoEmptyRows) {
  HeadlessConsole h;
  h.platform.type("40000\r7\r");
  std::int16_t value = -1;
  h.run([&](console::Console& c) { value = c.inputInteger("Age"); });
  EXPECT_EQ(value, 7);
  EXPECT_EQ(rowsFrom(h, 1, 6), (std::vector<std::string>{"Age? 40000", "", "", "Redo from start", "Age? 7", ""}));
}

// 40000 would fit a single, but the percent mark asks for an integer first, so the entry counts as
// out of range.
TEST(RedoFromStart, ATypeMarkThatDoesNotFitLeavesTwoEmptyRows) {
  HeadlessConsole h;
  h.platform.type("40000%\r1.5\r");
  float value = 0;
  h.run([&](console::Console& c) { value = c.inputSingle(""); });
  EXPECT_EQ(value, 1.5f);
  EXPECT_EQ(rowsFrom(h, 1, 5), (std::vector<std::string>{"? 40000%", "", "", "Redo from start", "? 1.5"}));
}

// Both entries fail by their form, the first for having two fields where one was asked for. The
// whole screen is compared with the stored picture.
TEST(RedoFromStart, TwoNumbersOrAWordAskAgainWithOneEmptyRow) {
  HeadlessConsole h;
  h.platform.type("1,2\rfour\r4\r");
  std::int16_t value = -1;
  h.run([&](console::Console& c) { value = c.inputInteger("How many GHOSTS (1 to 4)"); });
  EXPECT_EQ(value, 4);
  expectGolden(h.screen(), "console/input_values_redo.txt");
}

TEST(RedoFromStart, AtTheBottomTheScreenScrolls) {
  HeadlessConsole h;
  h.platform.type("x\r40000\r3\r");
  std::int16_t value = -1;
  h.run([&](console::Console& c) {
    // Row 25 is filled first to show that it stays put while the rows above it scroll.
    c.locate(25, 1);
    c.printString("status line", console::PrintEnd::stay);
    c.locate(24, 1);
    value = c.inputInteger("N");
  });
  EXPECT_EQ(value, 3);
  // The first prompt began on row 24 and ends up on row 16, after eight scrolls. The empty rows
  // are the same as higher up the screen: one after the bad form, two after the number out of
  // range.
  EXPECT_EQ(rowsFrom(h, 16, 10), (std::vector<std::string>{"N? x", "", "Redo from start", "N? 40000", "", "",
                                                           "Redo from start", "N? 3", "", "status line"}));
  EXPECT_EQ(h.con.cursorRow(), 24);
}

TEST(RedoFromStart, WithoutQuestionMarkOrNewline) {
  HeadlessConsole h;
  h.platform.type("x\r5\r");
  std::vector<console::Value> values;
  int rowAfter = 0, columnAfter = 0;
  h.run([&](console::Console& c) {
    // With both flags off, neither a question mark nor a blank follows the prompt, and Enter
    // leaves the cursor on the row of the entry.
    values = c.inputValues("Bet:", false, false, {ValueKind::integer});
    // The position is taken inside the run, right after the call. "Bet:5" fills columns 1 to 5 of
    // row 3, so the cursor stands in column 6.
    rowAfter = c.cursorRow();
    columnAfter = c.cursorColumn();
  });
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0].integer, 5);
  // With no new row after Enter, "Redo from start" comes on the very next row.
  EXPECT_EQ(rowsFrom(h, 1, 3), (std::vector<std::string>{"Bet:x", "Redo from start", "Bet:5"}));
  EXPECT_EQ(rowAfter, 3);
  EXPECT_EQ(columnAfter, 6);
}

TEST(InputValues, SeveralKindsInOneEntry) {
  HeadlessConsole h;
  // The comma inside the quotes does not separate values, so this entry has three fields, not
  // four.
  h.platform.type("3, 1.25, \"Smith, J\"\r");
  std::vector<console::Value> values;
  h.run([&](console::Console& c) {
    values = c.inputValues("Data", true, true, {ValueKind::integer, ValueKind::single, ValueKind::text});
  });
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[0].kind, ValueKind::integer);
  EXPECT_EQ(values[0].integer, 3);
  EXPECT_EQ(values[1].kind, ValueKind::single);
  EXPECT_EQ(values[1].single, 1.25f);
  EXPECT_EQ(values[2].kind, ValueKind::text);
  EXPECT_EQ(values[2].text, "Smith, J");
}

TEST(InputValues, AnEmptyPromptShowsTheQuestionMarkAlone) {
  HeadlessConsole h;
  h.platform.type("Paris\r");
  std::string text;
  h.run([&](console::Console& c) {
    c.locate(4, 10);
    text = c.inputText("");
  });
  EXPECT_EQ(text, "Paris");
  // The prompt starts in column 10, so nine blanks come before the question mark.
  EXPECT_EQ(trimmed(h.row(4)), std::string(9, ' ') + "? Paris");
  EXPECT_EQ(h.con.cursorRow(), 5);
}

TEST(InputValues, APromptWrapsAtTheRightEdgeWithoutANewRowFirst) {
  HeadlessConsole h;
  h.platform.type("12\r");
  h.run([&](console::Console& c) {
    c.locate(1, 75);
    c.inputInteger("Number");
  });
  // The six letters fill columns 75 to 80 exactly, and the question mark goes on at the start of
  // row 2. The index 74 is column 75, as strings count from 0.
  EXPECT_EQ(h.row(1).substr(74), "Number");
  EXPECT_EQ(trimmed(h.row(2)), "? 12");
}

TEST(InputValues, TextAskedAgainForTwoWordsWithAComma) {
  HeadlessConsole h;
  // Without quotes the comma makes two fields where one text was asked for. The quoted entry is a
  // single text, and its quotes are not part of the result.
  h.platform.type(" one, two \r\"one, two\"\r");
  std::string text;
  h.run([&](console::Console& c) { text = c.inputText("Name"); });
  EXPECT_EQ(text, "one, two");
  // The two blanks after the first question mark are the prompt's own and the one that was typed.
  EXPECT_EQ(rowsFrom(h, 1, 4),
            (std::vector<std::string>{"Name?  one, two", "", "Redo from start", "Name? \"one, two\""}));
}

// An empty list of kinds is refused, whatever is typed: the program must end with a code other
// than 0.
TEST(InputValues, NoValuesAskedForIsAnArgumentError) {
  HeadlessConsole h;
  h.platform.after(testing_support::seconds(5)).type("x");
  const int code = h.run([](console::Console& c) { c.inputValues("", true, true, {}); });
  EXPECT_NE(code, 0);
}

TEST(InputLine, ReturnsTheLineExactlyAsTyped) {
  HeadlessConsole h;
  // Blanks at both ends, quotes and a comma would each be changed or refused by the value reader;
  // here they have to survive.
  const std::string typed = "  a, \"b\" ,c  ";
  h.platform.type(typed + "\r");
  std::string line;
  h.run([&](console::Console& c) { line = c.inputLine(""); });
  EXPECT_EQ(line, typed);
  EXPECT_EQ(h.con.cursorRow(), 2);
}

TEST(InputLine, ShowsThePromptUnchangedAndNeverAsksAgain) {
  HeadlessConsole h;
  h.platform.type("40000\r");
  std::string line;
  // No question mark is added to the prompt. An entry of 40000 would be out of range for an
  // integer, but a line is not read as a number.
  h.run([&](console::Console& c) { line = c.inputLine("Answer: "); });
  EXPECT_EQ(line, "40000");
  EXPECT_EQ(rowsFrom(h, 1, 3), (std::vector<std::string>{"Answer: 40000", "", ""}));
}

TEST(InputLine, ANewEntryNeverStartsWithTheOldText) {
  HeadlessConsole h;
  h.platform.type("first\r\r");
  // Starts as something other than empty, so that the empty result must come from the second call,
  // which gets nothing but Enter.
  std::string second = "unset";
  h.run([&](console::Console& c) {
    c.inputLine("");
    second = c.inputLine("");
  });
  EXPECT_EQ(second, "");
}

}  // namespace
