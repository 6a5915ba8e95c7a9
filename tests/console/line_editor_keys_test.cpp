// The entry editor's keys: each key of the table, typed ahead in one go, with
// the entry taken by inputLine and the beeps counted.
#include <gtest/gtest.h>

#include "keyboard_script.hpp"
#include "support/headless_console.hpp"

namespace {

using namespace keyboard_script;
using testing_support::HeadlessConsole;

// One row of the table. The keys are queued in order before the program starts, and entry is what
// inputLine must return for them, byte for byte in code page 437, with any blanks at its end.
struct KeyCase {
  // Also becomes the name of the test, so it must be unique in the table and hold only letters,
  // digits and underscores, which is what gtest accepts.
  const char* name;
  Script keys;  // Enter is added at the end
  std::string entry;
  // Zero is checked as well: a row that leaves this out still demands that no bell sounds.
  int beeps = 0;
};

// gtest prints a parameter through this operator, so a failure shows the case's name instead of a
// dump of the struct's bytes.
std::ostream& operator<<(std::ostream& out, const KeyCase& c) { return out << c.name; }

class EditorKeys : public ::testing::TestWithParam<KeyCase> {};

// Checks the entry twice, as the string inputLine returns and as the cells of the first two rows.
// An editor that shortened its text correctly but left the old last character on the screen would
// pass the first check and fail the second.
TEST_P(EditorKeys, GiveTheEntry) {
  const KeyCase& c = GetParam();
  HeadlessConsole h;
  typeScript(h.platform, c.keys);
  h.platform.type("\r");
  std::string entry;
  EXPECT_EQ(h.run([&](console::Console& con) { entry = con.inputLine(""); }), 0);
  EXPECT_EQ(entry, c.entry);
  EXPECT_EQ(static_cast<int>(h.platform.bells().size()), c.beeps);
  // What is on the screen is the entry, and nothing of what was erased.
  std::string shown = h.row(1) + h.row(2);
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  // Blanks at the end, as in "ab  " from Right pressed twice, look the same as unused cells, so
  // both sides lose them here. The comparison of entry above has already counted them.
  std::string expected = c.entry;
  while (!expected.empty() && expected.back() == ' ') expected.pop_back();
  // The entry holds one byte for each character while the rows are UTF-8, so high characters match
  // only after this conversion.
  EXPECT_EQ(shown, console::utf8FromCp437(expected));
}

// Tab enters blanks, not a tab character, up to the next multiple of eight in the entry: six from
// position 2, a whole eight from position 8.
const std::string tabOf(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// A letter typed after the keys marks where the cursor stood and which mode was on: after "abcd",
// Home, Ins and Del, an X gives "Xbcd" in insert mode, where overwriting would give "Xcd". In the
// rows for the ranges of letters and digits, "a@A" and Ctrl-Left put the cursor on the A, X
// replaces it, "[Z" extends the entry, and the next Ctrl-Left stops on the Z, giving "a@X[Y". The
// row with high characters is split into short literals because a hex escape would swallow the b
// or c after it.
INSTANTIATE_TEST_SUITE_P(
    Table, EditorKeys,
    ::testing::Values(
        KeyCase{"Plain", {"abc"}, "abc"}, KeyCase{"OverwriteReplaces", {"abc", home, "X"}, "Xbc"},
        KeyCase{"OverwriteExtendsAtTheEnd", {"abc", left, "XYZ"}, "abXYZ"},
        KeyCase{"InsertInserts", {"abc", home, ins, "XY"}, "XYabc"},
        KeyCase{"CtrlRTogglesInsertTwice", {"abc", "\x0b", "\x12\x12", "X"}, "Xbc"},
        KeyCase{"CtrlKAndCtrlRInsert", {"abc", "\x0b\x12", "X"}, "Xabc"},
        KeyCase{"RightSwitchesInsertOff", {"abc", home, ins, right, "X"}, "aXc"},
        KeyCase{"HomeSwitchesInsertOff", {"abc", ins, home, "X"}, "Xbc"},
        KeyCase{"CtrlJSwitchesInsertOff", {"abc", home, ins, "\n", "X"}, "Xbc"},
        KeyCase{"DelKeepsInsert", {"abcd", home, ins, del, "X"}, "Xbcd"},
        KeyCase{"BackspaceKeepsInsert", {"abcd", home, right, ins, "\b", "X"}, "Xbcd"},
        KeyCase{"TabKeepsInsert", {"ab", home, ins, "\t", "X"}, tabOf(8) + "Xab"},
        KeyCase{"BackspaceAtTheEnd", {"abc\b"}, "ab"}, KeyCase{"BackspaceInTheMiddle", {"abc", left, "\b"}, "ac"},
        KeyCase{"BackspaceAtTheStartDeletesUnderTheCursor", {"abc", home, "\b"}, "bc"},
        KeyCase{"BackspaceOnAnEmptyEntry", {"\b\b"}, ""}, KeyCase{"DelUnderTheCursor", {"abc", home, del}, "bc"},
        KeyCase{"DelAtTheEndDoesNothing", {"abc", del}, "abc"},
        KeyCase{"LeftAtTheStartDoesNothing", {"abc", home, left, "X"}, "Xbc"},
        KeyCase{"CtrlBracketIsLeft", {"abc\x1d", "X"}, "abX"},
        KeyCase{"RightInTheMiddleMoves", {"abc", home, right, "X"}, "aXc"},
        KeyCase{"RightAtTheEndTypesASpace", {"ab", right, "c"}, "ab c"},
        KeyCase{"CtrlBackslashIsRight", {"ab\x1c", "c"}, "ab c"},
        KeyCase{"RightAtTheEndTwice", {"ab", right, right}, "ab  "},
        KeyCase{"EndAfterHome", {"abc", home, end, "d"}, "abcd"}, KeyCase{"CtrlNIsEnd", {"abc\x0b\x0e", "d"}, "abcd"},
        KeyCase{"CtrlLeftToTheStartOfTheWord", {"one two", ctrlLeft, "X"}, "one Xwo"},
        KeyCase{"CtrlLeftOverSpacesFirst", {"one two  ", ctrlLeft, "X"}, "one Xwo  "},
        KeyCase{"CtrlLeftTwice", {"one two", ctrlLeft, ctrlLeft, "X"}, "Xne two"},
        KeyCase{"CtrlLeftWithNoWordGoesToTheStart", {"  ++", ctrlLeft, "X"}, "X ++"},
        KeyCase{"CtrlLeftStopsAtPunctuation", {"a+b", ctrlLeft, "X"}, "a+X"},
        // Words are letters and digits: every neighbour of those ranges ends one.
        KeyCase{"CtrlLeftOverLettersAndDigits", {"x AZaz09", ctrlLeft, "X"}, "x XZaz09"},
        KeyCase{"CtrlLeftStopsBelowAndAboveTheCapitals", {"a@A", ctrlLeft, "X", "[Z", ctrlLeft, "Y"}, "a@X[Y"},
        KeyCase{"CtrlLeftStopsBelowAndAboveTheSmallLetters", {"a`a", ctrlLeft, "X", "{z", ctrlLeft, "Y"}, "a`X{Y"},
        KeyCase{"CtrlLeftStopsBelowAndAboveTheDigits", {"a/0", ctrlLeft, "X", ":9", ctrlLeft, "Y"}, "a/X:Y"},
        KeyCase{"CtrlLeftStopsAtHighCharacters",
                {"a\x80"
                 "b\xe1"
                 "c",
                 ctrlLeft, "X"},
                "a\x80"
                "b\xe1"
                "X"},
        KeyCase{"CtrlRightOverDigitsAndCapitals", {"09AZ x", home, ctrlRight, "X"}, "09AZ X"},
        KeyCase{"CtrlBIsCtrlLeft", {"ab cd\x02", "X"}, "ab Xd"},
        KeyCase{"CtrlRightToTheNextWord", {"one two three", home, ctrlRight, "X"}, "one Xwo three"},
        KeyCase{"CtrlRightFromSpaces", {"a  b", home, right, ctrlRight, "X"}, "a  X"},
        KeyCase{"CtrlRightWithNoWordGoesToTheEnd", {"one two", home, ctrlRight, ctrlRight, "X"}, "one twoX"},
        KeyCase{"CtrlRightOverPunctuation", {"a,,b", home, "\x06", "X"}, "a,,X"},
        KeyCase{"CtrlEndDeletesToTheEnd", {"abcdef", home, right, right, ctrlEnd}, "ab"},
        KeyCase{"CtrlEIsCtrlEnd", {"abcdef", home, right, "\x05"}, "a"},
        KeyCase{"CtrlEndSwitchesInsertOff", {"abcd", left, left, ins, ctrlEnd, left, "X"}, "aX"},
        KeyCase{"EscErasesTheEntry", {"abc\x1b", "xy"}, "xy"},
        KeyCase{"CtrlUIsEsc", {"abcdef", home, "\x15", "x"}, "x"},
        KeyCase{"TabToTheNextMultipleOfEight", {"ab\t", "X"}, "ab" + tabOf(6) + "X"},
        KeyCase{"TabAtAMultipleOfEight", {"abcdefgh\x09", "X"}, "abcdefgh" + tabOf(8) + "X"},
        KeyCase{"TabOverwrites", {"abcdefghij", home, right, "\t"}, "a" + tabOf(7) + "ij"},
        KeyCase{"NoEffectKeys", {"ab", "\n\x14", f1, f10, f11, f12, "c"}, "abc"},
        KeyCase{"ControlCharactersAreTyped",
                {"\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a"},
                "\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a"},
        KeyCase{"HighCharactersAreTyped", {"\x80\xe1\xfe\xff\x7f"}, "\x80\xe1\xfe\xff\x7f"},
        KeyCase{"BeepKeys",
                {"ab", up, down, pageUp, pageDown, ctrlHome, ctrlPageDown, shiftTab, "\x07\x0c\x1e\x1f", altA, alt1,
                 shiftF1, ctrl2, "c"},
                "abc",
                15},
        KeyCase{"BeepKeysKeepInsert", {"ab", home, ins, up, "X"}, "Xab", 1},
        KeyCase{"EnterTakesTheWholeEntry", {"abc", home, right}, "abc"}),
    [](const ::testing::TestParamInfo<KeyCase>& test) { return std::string(test.param.name); });

}  // namespace
