// setRedoKeepsScreen: once an entry that was asked again reads, the screen is
// the one the entry would have left had it read at once, in the text and the
// graphics modes; without it "Redo from start" leaves rows 1-24 scrolled.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "support/headless_console.hpp"

namespace {

using console::Console;
using console::PrintEnd;
using console::ScreenMode;
using console::ValueKind;
using testing_support::HeadlessConsole;

struct Case {
  const char* name;
  ScreenMode mode;
  int row, column;
  ValueKind kind;
  std::string wrong;  // entries that are asked again, each with its Enter
  std::string right;  // the entry that reads
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

struct Outcome {
  std::string text;
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint8_t> cells;
  std::vector<std::int16_t> cellText;  // the graphics mode's text grid
  int row = 0, column = 0;
  bool cursorVisible = true;
  int cursorStart = 0, cursorStop = 0;
  console::Value value;
};

Outcome enter(const Case& c, const std::string& keys, bool keep) {
  HeadlessConsole h;
  h.platform.type(keys);
  Outcome out;
  h.run([&](Console& con) {
    con.setRedoKeepsScreen(keep);
    con.setScreenMode(c.mode);
    // Something at fixed places on every row, and a cursor shape of its own.
    for (int r = 1; r <= 25; ++r) {
      con.locate(r, 1);
      con.printString("row " + std::to_string(r) + std::string(70, static_cast<char>('a' + r % 26)), PrintEnd::stay);
    }
    if (c.mode == ScreenMode::graphics) con.drawLine(0, 0, 639, 199);
    con.locate(c.row, c.column, 1, 2, 5);
    out.value = con.inputValues("AMOUNT ", true, true, {c.kind}).front();
  });
  out.text = h.screen();
  out.pixels = console::consoleState(h.con).graphics.pixels;
  out.cellText.assign(console::consoleState(h.con).graphics.cellText.begin(),
                      console::consoleState(h.con).graphics.cellText.end());
  for (int offset = 0; offset < 4000; ++offset) out.cells.push_back(h.con.readScreenByte(offset));
  out.row = h.con.cursorRow();
  out.column = h.con.cursorColumn();
  out.cursorVisible = h.con.cursorVisible();
  out.cursorStart = console::consoleState(h.con).screen.cursorStartLine;
  out.cursorStop = console::consoleState(h.con).screen.cursorStopLine;
  return out;
}

class RedoKeepsScreen : public testing::TestWithParam<Case> {};

TEST_P(RedoKeepsScreen, TheScreenIsThatOfTheEntryReadAtOnce) {
  const Case& c = GetParam();
  const Outcome atOnce = enter(c, c.right, true);
  const Outcome again = enter(c, c.wrong + c.right, true);
  EXPECT_EQ(again.text, atOnce.text);
  EXPECT_EQ(again.cells, atOnce.cells);
  EXPECT_TRUE(again.pixels == atOnce.pixels);
  EXPECT_EQ(again.cellText, atOnce.cellText);
  EXPECT_EQ(again.row, atOnce.row);
  EXPECT_EQ(again.column, atOnce.column);
  EXPECT_FALSE(again.cursorVisible);
  EXPECT_EQ(again.cursorStart, atOnce.cursorStart);
  EXPECT_EQ(again.cursorStop, atOnce.cursorStop);
  EXPECT_EQ(again.value.integer, atOnce.value.integer);
  EXPECT_EQ(again.value.single, atOnce.value.single);
  EXPECT_EQ(again.value.text, atOnce.value.text);

  // Without it the mistake leaves the screen scrolled.
  const Outcome plain = enter(c, c.wrong + c.right, false);
  EXPECT_TRUE(plain.text != atOnce.text || plain.pixels != atOnce.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RedoKeepsScreen,
    testing::Values(
        Case{"LetterOnRow22", ScreenMode::text, 22, 32, ValueKind::integer, "a\r", "5\r"},
        Case{"OutOfRangeOnRow23", ScreenMode::text, 23, 10, ValueKind::integer, "40000\r", "17\r"},
        Case{"TwoMistakes", ScreenMode::text, 22, 1, ValueKind::single, "5,3\r1,000\r", "12.5\r"},
        Case{"TextWithAComma", ScreenMode::text, 23, 43, ValueKind::text, "S,T\r", "S\r"},
        Case{"HighUpTheScreen", ScreenMode::text, 3, 5, ValueKind::integer, "x\r", "7\r"},
        // a right entry that wraps past row 24 scrolls once by itself: so does the repaired picture
        Case{"LongEntryAtTheBottom", ScreenMode::text, 24, 60, ValueKind::text, "a,b\r", std::string(30, 'w') + "\r"},
        Case{"OnRow25", ScreenMode::text, 25, 1, ValueKind::integer, "a\r", "3\r"},
        Case{"GraphicsMode", ScreenMode::graphics, 22, 20, ValueKind::single, "five\r1E39\r", "5\r"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(RedoKeepsScreen, AnEntryThatReadsAtOnceIsUntouched) {
  const Case c{"", ScreenMode::text, 22, 32, ValueKind::integer, "", "5\r"};
  const Outcome kept = enter(c, c.right, true);
  const Outcome plain = enter(c, c.right, false);
  EXPECT_EQ(kept.cells, plain.cells);
  EXPECT_EQ(kept.row, plain.row);
  EXPECT_EQ(kept.column, plain.column);
}

}  // namespace
