// The entry on the screen: where it is drawn, wrapping and scrolling, the
// cursor during and after the entry, and the cursor shapes.
#include <gtest/gtest.h>

#include "cursor_frames.hpp"
#include "keyboard_script.hpp"
#include "support/headless_console.hpp"

namespace {

using cursor_frames::FrameRecorder;

using namespace keyboard_script;
using testing_support::HeadlessConsole;
using testing_support::seconds;

// Rows come back padded with blanks to the width of the screen. Only the end is stripped, so
// leading blanks still count and a shifted entry fails.
std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

struct Cursor {
  int row, column;
  bool operator==(const Cursor&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Cursor& c) { return out << "(" << c.row << "," << c.column << ")"; }

TEST(EntryScreen, EchoesAfterThePromptInTheCurrentColours) {
  HeadlessConsole h;
  h.platform.type("abc\r");
  h.run([](console::Console& c) {
    c.setColor(14, 1);
    c.inputLine("Name: ");
  });
  EXPECT_EQ(trimmed(h.row(1)), "Name: abc");
  // Background 1 in the high four bits and foreground 14 in the low ones make 0x1e. The prompt
  // fills columns 1 to 6, so columns 8 and 9 hold the typed b and c.
  EXPECT_EQ(h.attribute(1, 8), 0x1e);
  EXPECT_EQ(h.attribute(1, 9), 0x1e);
}

// Where the cursor stands after Enter: on the row below the one where Enter was pressed.
struct AfterEnterCase {
  const char* name;
  Script keys;
  bool newlineAfter;
  Cursor expected;
};

std::ostream& operator<<(std::ostream& out, const AfterEnterCase& c) { return out << c.name; }

class CursorAfterEnter : public ::testing::TestWithParam<AfterEnterCase> {};

TEST_P(CursorAfterEnter, StandsWhereTheEntryLeftIt) {
  HeadlessConsole h;
  typeScript(h.platform, GetParam().keys);
  h.platform.type("\r");
  Cursor after{};
  h.run([&](console::Console& c) {
    c.locate(3, 1);
    c.inputLine("? ", GetParam().newlineAfter);
    after = {c.cursorRow(), c.cursorColumn()};
  });
  EXPECT_EQ(after, GetParam().expected);
}

// The prompt takes columns 1 and 2 of row 3, so 78 characters fill that row and 100 leave 22 on
// row 4. After Home the cursor is back on row 3 when Enter comes, which gives row 4 and not 5.
// Column 81 is the position after a full row: the cursor goes to the next row only when something
// more is written, so the newline after 78 characters leads to row 4 without skipping one.
INSTANTIATE_TEST_SUITE_P(
    Table, CursorAfterEnter,
    ::testing::Values(AfterEnterCase{"OneRow", {"12"}, true, {4, 1}},
                      AfterEnterCase{"OneRowCursorMovedHome", {"12", home}, true, {4, 1}},
                      AfterEnterCase{"TwoRowsAtTheEnd", {std::string(100, 'x')}, true, {5, 1}},
                      AfterEnterCase{"TwoRowsCursorOnTheFirst", {std::string(100, 'x'), home}, true, {4, 1}},
                      AfterEnterCase{"NoNewlineStaysAtTheEntryCursor", {"xyz", left}, false, {3, 5}},
                      AfterEnterCase{"NoNewlineAtTheEnd", {"xyz"}, false, {3, 6}},
                      AfterEnterCase{"FillsTheRowExactly", {std::string(78, 'x')}, true, {4, 1}},
                      AfterEnterCase{"FillsTheRowExactlyNoNewline", {std::string(78, 'x')}, false, {3, 81}}),
    [](const ::testing::TestParamInfo<AfterEnterCase>& test) { return std::string(test.param.name); });

TEST(EntryScreen, WrapsOntoTheFollowingRows) {
  HeadlessConsole h;
  // Ten cells are free from column 71, so ten a's end row 5. The other 70 and the ten b's fill row
  // 6 to its last cell, and row 7 must stay blank.
  h.platform.type(std::string(80, 'a') + std::string(10, 'b') + "\r");
  h.run([](console::Console& c) {
    c.locate(5, 71);
    c.inputLine("");
  });
  EXPECT_EQ(trimmed(h.row(5)), std::string(70, ' ') + std::string(10, 'a'));
  EXPECT_EQ(trimmed(h.row(6)), std::string(70, 'a') + std::string(10, 'b'));
  EXPECT_EQ(trimmed(h.row(7)), "");
}

TEST(EntryScreen, ScrollsTheTextWindowAtRow24AndLeavesRow25) {
  HeadlessConsole h;
  h.platform.type(std::string(80, 'a') + std::string(20, 'b'));
  h.platform.after(seconds(1)).type("\r");
  std::string line;
  Cursor after{};
  h.run([&](console::Console& c) {
    c.locate(25, 1);
    c.printString("bottom", console::PrintEnd::stay);
    c.locate(1, 1);
    c.printString("top", console::PrintEnd::stay);
    c.locate(24, 1);
    line = c.inputLine("");
    after = {c.cursorRow(), c.cursorColumn()};
  });
  EXPECT_EQ(line.size(), 100u);
  // One scroll for the entry's second row and one for the newline after Enter.
  EXPECT_EQ(trimmed(h.row(22)), std::string(80, 'a'));
  EXPECT_EQ(trimmed(h.row(23)), std::string(20, 'b'));
  EXPECT_EQ(trimmed(h.row(24)), "");
  EXPECT_EQ(trimmed(h.row(25)), "bottom");
  // The two scrolls pushed "top" off the screen, while row 25 kept its text: only rows 1 to 24
  // move.
  EXPECT_EQ(trimmed(h.row(1)), "");
  EXPECT_EQ(after, (Cursor{24, 1}));
}

TEST(EntryScreen, AFullLastRowScrollsOnlyWithTheNextCharacter) {
  HeadlessConsole h;
  h.platform.type(std::string(80, 'a') + "\b\r");
  Cursor after{};
  h.run([&](console::Console& c) {
    c.locate(24, 1);
    c.inputLine("", false);
    after = {c.cursorRow(), c.cursorColumn()};
  });
  // Backspace at 80 characters took the entry back to 79 without any scroll.
  EXPECT_EQ(trimmed(h.row(24)), std::string(79, 'a'));
  // Had the screen scrolled as soon as the 80th character filled row 24, the a's would stand here.
  EXPECT_EQ(trimmed(h.row(23)), "");
  EXPECT_EQ(after, (Cursor{24, 80}));
}

TEST(EntryScreen, StartingOnRow25ContinuesInTheTextWindow) {
  HeadlessConsole h;
  h.platform.type("abcdefghij\r");
  h.run([](console::Console& c) {
    c.locate(24, 1);
    c.printString("above", console::PrintEnd::stay);
    // Six cells are left from column 75, enough for "abcdef". There is no row below 25, so rows 1
    // to 24 scroll once, which moves "above" to row 23, and "ghij" goes on the freed row 24.
    c.locate(25, 75);
    c.inputLine("", false);
  });
  EXPECT_EQ(trimmed(h.row(25)), std::string(74, ' ') + "abcdef");
  EXPECT_EQ(trimmed(h.row(24)), "ghij");
  EXPECT_EQ(trimmed(h.row(23)), "above");
}

TEST(EntryScreen, WrapsAtFortyColumns) {
  HeadlessConsole h;
  h.platform.type(std::string(45, 'w') + "\r");
  std::string row1, row2;
  h.run([&](console::Console& c) {
    c.setWidth(40);
    c.inputLine("");
    // Read before the end of the run, which goes back to 80 columns.
    row1 = h.row(1);
    row2 = h.row(2);
  });
  // Compared without trimming, since a row has exactly 40 cells at this width and the entry fills
  // them.
  EXPECT_EQ(row1, std::string(40, 'w'));
  EXPECT_EQ(trimmed(row2), std::string(5, 'w'));
}

TEST(EntryScreen, EditingALongEntryRedrawsItsRestAndBlanksTheOldEnd) {
  HeadlessConsole h;
  // The 85 characters take 78 cells of row 1 and 7 of row 2. Two deletions at the front leave 83,
  // so the last two of those 7 cells must be blanked.
  h.platform.type(std::string(85, 'x')).press(home).press(del).press(del).type("\r");
  h.run([](console::Console& c) { c.inputLine("> "); });
  EXPECT_EQ(h.row(1), "> " + std::string(78, 'x'));
  EXPECT_EQ(trimmed(h.row(2)), std::string(5, 'x'));
}

TEST(EntryScreen, EscBlanksTheWholeOldEntry) {
  HeadlessConsole h;
  // The 120 characters reach 42 cells into row 2, so Esc has to clear both rows, not just the one
  // where "ok" is drawn.
  h.platform.type(std::string(120, 'e') + "\x1b" + "ok\r");
  h.run([](console::Console& c) { c.inputLine("? "); });
  EXPECT_EQ(trimmed(h.row(1)), "? ok");
  EXPECT_EQ(trimmed(h.row(2)), "");
}

TEST(EntryScreen, CursorShapesAndPositionsWhileWaitingForKeys) {
  auto owned = std::make_unique<FrameRecorder>();
  // Taken before the console gets ownership. It stays valid while con lives, because moving the
  // unique_ptr does not move the object it points to.
  FrameRecorder& platform = *owned;
  console::Console con(std::move(owned));
  // The pauses leave the entry waiting after each key, so each cursor change gets a frame of its
  // own. Keys typed ahead together could be handled as one batch.
  platform.type("ab").after(seconds(1)).press(left).after(seconds(1)).press(ins);
  platform.after(seconds(1)).press(ins).after(seconds(1)).type("\r");
  con.run([](console::Console& c) {
    c.locate(2, 5);
    c.inputLine("");
  });
  using Shown = FrameRecorder::Shown;
  const std::vector<Shown> expected{{true, 7, 7, 2, 7},    // overwrite: a thin underline after "ab"
                                    {true, 7, 7, 2, 6},    // Left
                                    {true, 4, 7, 2, 6},    // insert: the lower half of the cell
                                    {true, 7, 7, 2, 6},    // insert off again
                                    {false, 6, 7, 3, 1}};  // after the entry: hidden, shape as before it
  EXPECT_EQ(platform.frames, expected);
}

// Nothing on an entry's screen can change before a key: the entry sleeps until
// it, with no wake in between, having shown its prompt and cursor first.
TEST(EntryScreen, SleepsUntilTheKeyWithoutSpinningOrWaking) {
  HeadlessConsole h;
  h.platform.after(seconds(5)).type("7").after(seconds(3)).type("\r");
  std::string line;
  h.run([&](console::Console& c) { line = c.inputLine("Name? "); });
  EXPECT_EQ(line, "7");
  // The scripted pauses add up to 5 + 3 = 8 seconds, and the clock starts at nine hours, so no
  // time may pass beyond the waiting for the two keys.
  EXPECT_EQ(h.platform.now(), seconds(9 * 3600 + 8));
  EXPECT_EQ(h.platform.waits(), 2) << "one sleep for each key";
  // An upper bound, not an exact count: an extra redraw is allowed, presenting over and over while
  // waiting is not.
  EXPECT_LE(h.platform.presents(), 6);
}

}  // namespace
