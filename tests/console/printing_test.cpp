/*
 * Checks printing, cursor movement and the raw cell memory of a console that has no display. The
 * tests place the cursor with locate, print, and then read back the text through the headless
 * helper and the cursor, codes and attributes through the console. Rows and columns count from 1,
 * while the strings taken from a row count from 0, so column 75 is index 74. Two parameter tables
 * cover the control codes, once from ordinary positions and once with the cursor past a full line.
 */
#include <gtest/gtest.h>

#include "support/case_names.hpp"
#include "support/headless_console.hpp"

using console::Console;
using console::PrintEnd;
using testing_support::HeadlessConsole;

namespace {

// googletest builds this fixture anew for each test, so no colour, width or text carries over. con
// refers into h and has to stay declared after it, because members are initialized in declaration
// order.
struct Printing : ::testing::Test {
  HeadlessConsole h;
  Console& con = h.con;
  // Gives every row its own text, so that a scroll shows as "row2" standing on row 1. Ending with
  // stay matters: a newline would scroll the rows already written once the loop reached row 24.
  void fillRows() {
    for (int r = 1; r <= 25; ++r) {
      con.locate(r, 1);
      con.printString("row" + std::to_string(r), PrintEnd::stay);
    }
  }
};

TEST_F(Printing, AFullLineWithNewlineAdvancesOneRowOnly) {
  con.locate(5, 1);
  // The 80 characters leave the cursor at column 81 of row 5. The newline uses up that pending
  // wrap instead of adding to it, so the cursor ends on row 6 and not on row 7.
  con.printString(std::string(80, 'x'), PrintEnd::newline);
  EXPECT_EQ(con.cursorRow(), 6);
  EXPECT_EQ(con.cursorColumn(), 1);
}

TEST_F(Printing, LastColumnLeavesTheCursorPastTheLineUntilTheNextCharacter) {
  con.locate(3, 79);
  // 'a' goes to column 79 and 'b' to column 80, and the wrap is put off: the cursor reads 81,
  // still on row 3. Only the next glyph, 'c', moves to row 4, where it takes column 1.
  con.printString("ab", PrintEnd::stay);
  EXPECT_EQ(con.cursorColumn(), 81);
  EXPECT_EQ(con.cursorRow(), 3);
  con.printString("c", PrintEnd::stay);
  EXPECT_EQ(con.screenCell(4, 1).code, 'c');
  EXPECT_EQ(con.cursorColumn(), 2);
}

TEST_F(Printing, AnItemThatDoesNotFitStartsOnTheNextRow) {
  con.locate(2, 75);
  // Columns 75 to 80 hold six characters and the item has eight, so it moves as a whole to row 3
  // and the six cells stay blank.
  con.printString("12345678", PrintEnd::stay);
  EXPECT_EQ(h.row(2).substr(74), "      ");
  EXPECT_EQ(h.row(3).substr(0, 8), "12345678");
}

TEST_F(Printing, AnItemLongerThanALineWrapsFromColumnOne) {
  con.locate(2, 1);
  // 100 characters fit on no row, so they are split: 80 fill row 2, the other 20 go to row 3, and
  // the cursor stands at column 21.
  con.printString(std::string(100, 'y'), PrintEnd::stay);
  EXPECT_EQ(h.row(2), std::string(80, 'y'));
  EXPECT_EQ(h.row(3).substr(0, 21), std::string(20, 'y') + " ");
  EXPECT_EQ(con.cursorColumn(), 21);
}

TEST_F(Printing, NumbersCarryASignPlaceAndATrailingSpace) {
  con.locate(1, 1);
  con.printNumber(5, PrintEnd::stay);
  con.printNumber(-2.25f, PrintEnd::stay);
  con.printNumber(12345678.0f, PrintEnd::stay);
  // The three pieces are " 5 ", "-2.25 " and " 1.234568E+07 ", which is 3 + 6 + 14 = 23
  // characters. The minus takes the place that a positive number leaves blank.
  EXPECT_EQ(h.row(1).substr(0, 23), " 5 -2.25  1.234568E+07 ");
}

TEST_F(Printing, ZonesAreFourteenColumnsAndTheLastOneWraps) {
  con.locate(1, 1);
  con.printNumber(5, PrintEnd::zone);
  EXPECT_EQ(con.cursorColumn(), 15);
  EXPECT_EQ(h.row(1).substr(0, 3), " 5 ");
  // Zones start at columns 1, 15, 29, 43 and 57. One at 71 would have only ten columns left of its
  // fourteen, so the item printed at 57 sends the cursor to the next row.
  for (int zone : {29, 43, 57}) {
    con.printString("x", PrintEnd::zone);
    EXPECT_EQ(con.cursorColumn(), zone);
  }
  con.printNumber(5, PrintEnd::zone);
  EXPECT_EQ(con.cursorRow(), 2);
  EXPECT_EQ(con.cursorColumn(), 1);
}

TEST_F(Printing, ZonesInFortyColumnsStartOnlyAtOneAndFifteen) {
  con.setWidth(40);
  con.printString("a", PrintEnd::zone);
  EXPECT_EQ(con.cursorColumn(), 15);
  // A third zone would start at column 29 and have twelve columns, fewer than fourteen, so the
  // second item ends the row.
  con.printString("b", PrintEnd::zone);
  EXPECT_EQ(con.cursorRow(), 2);
  EXPECT_EQ(con.cursorColumn(), 1);
}

TEST_F(Printing, NewlineOnRow24ScrollsTheWindowAndLeavesRow25) {
  fillRows();
  con.locate(24, 1);
  // The empty string leaves only the newline to act. Rows 2 to 24 move up by one, row 24 becomes
  // blank, and row 25 takes no part in the scroll.
  con.printString("", PrintEnd::newline);
  EXPECT_EQ(h.row(1).substr(0, 4), "row2");
  EXPECT_EQ(h.row(23).substr(0, 5), "row24");
  EXPECT_EQ(h.row(24), std::string(80, ' '));
  EXPECT_EQ(h.row(25).substr(0, 5), "row25");
  EXPECT_EQ(con.cursorRow(), 24);
}

TEST_F(Printing, NewlineOnRow25AlsoScrollsAndGoesToRow24) {
  fillRows();
  con.locate(25, 10);
  // 'z' lands in column 10, after "row25" and four blanks. Row 25 keeps its text, though the rows
  // above scroll and the cursor goes to row 24.
  con.printString("z", PrintEnd::newline);
  EXPECT_EQ(h.row(1).substr(0, 4), "row2");
  EXPECT_EQ(h.row(25).substr(0, 10), "row25    z");
  EXPECT_EQ(con.cursorRow(), 24);
  EXPECT_EQ(con.cursorColumn(), 1);
}

TEST_F(Printing, ScrolledRowIsFilledInTheCurrentAttribute) {
  con.setColor(14, 1);
  con.locate(24, 1);
  con.printString("", PrintEnd::newline);
  // The attribute is background times 16 plus foreground: 1 * 16 + 14 = 0x1E. Row 25 is not
  // scrolled and keeps 7, the attribute it had before setColor.
  EXPECT_EQ(con.screenCell(24, 40).attribute, 0x1E);
  EXPECT_EQ(con.screenCell(25, 40).attribute, 7);
}

TEST_F(Printing, ClearScreenClearsRow25Too) {
  fillRows();
  con.setColor(15, 1);
  con.clearScreen();
  // A blank row reads as a bare newline here, which says nothing about colour. The attribute of
  // the very last cell shows that the clearing reached row 25 in the current colours, 1 * 16 + 15
  // = 0x1F.
  EXPECT_EQ(h.screen(), std::string(25, '\n'));
  EXPECT_EQ(con.screenCell(25, 80).attribute, 0x1F);
  EXPECT_EQ(con.cursorRow(), 1);
  EXPECT_EQ(con.cursorColumn(), 1);
}

TEST_F(Printing, CursorMovingCodesDrawATwoRowBlockWithoutTouchingNeighbours) {
  con.locate(5, 10);
  // AB fills columns 10 and 11 of row 5, two lefts and a down lead to row 6 column 10, CD goes
  // there, and an up leads back to row 5 column 12 for EF. The literal is split because C, D, E
  // and F are hex digits: joined to \x1f or \x1e they would be read as part of the escape.
  con.printString(
      "AB\x1d\x1d\x1f"
      "CD\x1e"
      "EF",
      PrintEnd::stay);
  EXPECT_EQ(h.row(5).substr(8, 6), " ABEF ");
  EXPECT_EQ(h.row(6).substr(8, 4), " CD ");
  EXPECT_EQ(con.cursorRow(), 5);
  EXPECT_EQ(con.cursorColumn(), 14);
}

// A start position, the code printed there, and the cursor position expected afterwards.
struct ControlCase {
  int row, column;
  std::uint8_t code;
  int expectRow, expectColumn;
};

class ControlCodes : public ::testing::TestWithParam<ControlCase> {};

TEST_P(ControlCodes, MoveTheCursorWithinTheirLimits) {
  HeadlessConsole h;
  const ControlCase c = GetParam();
  h.con.locate(c.row, c.column);
  h.con.printString(std::string(1, static_cast<char>(c.code)), PrintEnd::stay);
  EXPECT_EQ(h.con.cursorRow(), c.expectRow);
  EXPECT_EQ(h.con.cursorColumn(), c.expectColumn);
  // No code in the table may leave a visible glyph, so the screen still has to read as blank.
  EXPECT_EQ(h.screen(), std::string(25, '\n'));
}

// Codes 28 to 31 move right, left, up and down. Right and left cross to the neighbouring row,
// except right from the end of row 24 and left from the start of row 1, which stay put. Up stops
// at row 1 and down at row 24, and from row 25 none of the four leaves the row. Code 11 goes home,
// 13 and 10 both start the next row, and 9 goes to the next of columns 9, 17 and so on, up to 81.
INSTANTIATE_TEST_SUITE_P(
    Table, ControlCodes,
    ::testing::Values(ControlCase{5, 5, 28, 5, 6}, ControlCase{5, 80, 28, 6, 1}, ControlCase{24, 80, 28, 24, 80},
                      ControlCase{25, 80, 28, 25, 80}, ControlCase{24, 5, 28, 24, 6}, ControlCase{5, 5, 29, 5, 4},
                      ControlCase{5, 1, 29, 4, 80}, ControlCase{1, 1, 29, 1, 1}, ControlCase{25, 1, 29, 25, 1},
                      ControlCase{5, 5, 30, 4, 5}, ControlCase{1, 5, 30, 1, 5}, ControlCase{25, 5, 30, 25, 5},
                      ControlCase{5, 5, 31, 6, 5}, ControlCase{24, 5, 31, 24, 5}, ControlCase{25, 5, 31, 25, 5},
                      ControlCase{7, 9, 11, 1, 1}, ControlCase{7, 9, 13, 8, 1}, ControlCase{7, 9, 10, 8, 1},
                      ControlCase{7, 1, 9, 7, 9}, ControlCase{7, 8, 9, 7, 9}, ControlCase{7, 9, 9, 7, 17},
                      ControlCase{7, 77, 9, 7, 81}),
    testing_support::namedCases([](const ControlCase& c) {
      // googletest needs a different name for each case; code, row and column together differ
      // throughout the table.
      return "code_" + std::to_string(c.code) + "_at_" + std::to_string(c.row) + "_" + std::to_string(c.column);
    }));

// A control code right after a full line, with the cursor past the last column,
// then one more glyph: where that glyph lands.
struct PastLineEndCase {
  int row;
  std::uint8_t code;
  // The expected cursor is one column to the right of the glyph in every case, even when that
  // makes it 81 again.
  int glyphRow, glyphColumn;
  int expectRow, expectColumn;
};

class ControlCodesPastTheLineEnd : public ::testing::TestWithParam<PastLineEndCase> {};

TEST_P(ControlCodesPastTheLineEnd, ActFromColumnWidthPlusOne) {
  HeadlessConsole h;
  const PastLineEndCase c = GetParam();
  h.con.locate(c.row, 1);
  // The 80 x's bring the cursor to column 81, so the code acts from there. All of it is one
  // string, so no end of an item comes between the full line, the code and the 'y'.
  h.con.printString(std::string(80, 'x') + static_cast<char>(c.code) + "y", PrintEnd::stay);
  EXPECT_EQ(h.con.screenCell(c.glyphRow, c.glyphColumn).code, 'y');
  EXPECT_EQ(h.con.cursorRow(), c.expectRow);
  EXPECT_EQ(h.con.cursorColumn(), c.expectColumn);
}

// Up and down keep column 81 and change only the row. Up from row 5 gives row 4, and the wrap of
// 'y' leads back to row 5; down gives row 6, and the wrap leads to row 7.
INSTANTIATE_TEST_SUITE_P(
    Table, ControlCodesPastTheLineEnd,
    ::testing::Values(PastLineEndCase{5, 28, 6, 1, 6, 2},     // right: to the next row
                      PastLineEndCase{24, 28, 24, 1, 24, 2},  // nothing moves on row 24; the glyph wraps and scrolls
                      PastLineEndCase{5, 29, 5, 80, 5, 81},   // left: back onto the last column
                      PastLineEndCase{5, 30, 5, 1, 5, 2},     // up, still past the end: the glyph wraps
                      PastLineEndCase{5, 31, 7, 1, 7, 2},     // down, still past the end
                      PastLineEndCase{5, 9, 6, 9, 6, 10},     // tab: the first space wraps
                      PastLineEndCase{5, 11, 1, 1, 1, 2}),
    testing_support::namedCases(
        [](const PastLineEndCase& c) { return "code_" + std::to_string(c.code) + "_row_" + std::to_string(c.row); }));

TEST_F(Printing, BellCodeRingsAndDoesNotMove) {
  con.locate(3, 3);
  con.printString("\a", PrintEnd::stay);
  EXPECT_EQ(h.platform.bells().size(), 1u);
  EXPECT_EQ(con.cursorColumn(), 3);
}

TEST_F(Printing, FormFeedClearsTheScreen) {
  fillRows();
  con.locate(9, 9);
  con.printString("\f", PrintEnd::stay);
  EXPECT_EQ(h.screen(), std::string(25, '\n'));
  EXPECT_EQ(con.cursorRow(), 1);
}

TEST_F(Printing, GlyphCodesPrintAsGlyphs) {
  // The length 6 is needed because the last byte is zero: without it the string would end before
  // that byte and the sixth glyph would not be printed.
  con.printString(std::string("\x02\x0f\x1b\xdb\xf9\x00", 6), PrintEnd::stay);
  // The first five glyphs take three bytes each in UTF-8 and the sixth reads as one space, which
  // makes 16 bytes. The cell itself still holds code 0, not the code of a space.
  EXPECT_EQ(h.row(1).substr(0, 16), "☻☼←█∙ ");
  EXPECT_EQ(con.screenCell(1, 6).code, 0);
}

TEST_F(Printing, TabToMovesOnOrToTheNextLine) {
  con.tabTo(30);
  EXPECT_EQ(con.cursorColumn(), 30);
  EXPECT_EQ(con.cursorRow(), 1);
  con.locate(1, 10);
  // Column 5 lies to the left of column 10, so it is taken on the next row.
  con.tabTo(5);
  EXPECT_EQ(con.cursorRow(), 2);
  EXPECT_EQ(con.cursorColumn(), 5);
  con.tabTo(85);  // wraps to column 5 of the line: already there
  EXPECT_EQ(con.cursorColumn(), 5);
  con.tabTo(-3);  // counts as 1: a new line
  EXPECT_EQ(con.cursorRow(), 3);
  EXPECT_EQ(con.cursorColumn(), 1);
}

TEST_F(Printing, SkipSpacesCountsModuloTheWidth) {
  con.setColor(0, 7);
  // 83 modulo 80 is 3, so the cursor goes from column 1 to 4. The attribute 0x70 in column 3 shows
  // that the spaces are really written in the current colours. A negative count moves nothing.
  con.skipSpaces(83);
  EXPECT_EQ(con.cursorColumn(), 4);
  EXPECT_EQ(con.screenCell(1, 3).attribute, 0x70);
  con.skipSpaces(-5);
  EXPECT_EQ(con.cursorColumn(), 4);
}

TEST_F(Printing, FormattedPatternRightAlignsWithoutSignPlace) {
  struct Case {
    double value;
    const char* text;
  };
  // Values are rounded to whole numbers with halves going to the even neighbour, so 2.5 gives 2.
  // 1234 needs more than the three places and is printed in full after a percent sign.
  for (Case c :
       {Case{70, " 70"}, Case{0, "  0"}, Case{100, "100"}, Case{33.4, " 33"}, Case{2.5, "  2"}, Case{1234, "%1234"}}) {
    // A new console for each value starts at row 1 column 1 with nothing left from the value
    // before.
    HeadlessConsole fresh;
    fresh.con.printFormatted("###", c.value, PrintEnd::stay);
    EXPECT_EQ(fresh.row(1).substr(0, std::string(c.text).size()), c.text) << c.value;
  }
  // not subject to the fit rule: it starts at the cursor even at the edge
  con.locate(1, 79);
  // " 70" is split at the edge: the blank takes column 79, the 7 column 80 and the 0 column 1 of
  // row 2.
  con.printFormatted("###", 70, PrintEnd::stay);
  EXPECT_EQ(h.row(1).substr(78), " 7");
  EXPECT_EQ(h.row(2).substr(0, 2), "0 ");
}

TEST_F(Printing, ColourAttributes) {
  struct Case {
    int fg, bg;
    int attribute;
  };
  // A foreground of 16 or more sets the top bit: 20 with 7 gives 128 + 7 * 16 + 4 = 244. Only the
  // low three bits of the background count: 12 becomes 4, and 4 * 16 + 15 = 79.
  for (Case c : {Case{20, 7, 244}, Case{15, 12, 79}, Case{7, 0, 7}, Case{0, 7, 112}, Case{16, 2, 160}}) {
    con.setColor(c.fg, c.bg);
    con.locate(1, 1);
    con.printString("a", PrintEnd::stay);
    EXPECT_EQ(con.screenCell(1, 1).attribute, c.attribute);
  }
  // The background 2 comes from the last case of the loop, so the order of the cases matters here.
  // The top bit set by foreground 16 is gone again.
  con.setColor(14);  // background kept
  EXPECT_EQ(con.attribute(), 16 * 2 + 14);
}

TEST_F(Printing, CellOffsetsAddressTheCellMemory) {
  con.locate(16, 40);
  con.printString("x", PrintEnd::stay);
  // Each cell takes two bytes, the code and then the attribute. Row 16 column 40 starts at 2 * (15
  // * 80 + 39) = 2478.
  EXPECT_EQ(con.readScreenByte(2478), 'x');
  EXPECT_EQ(con.readScreenByte(2479), 7);
  con.writeScreenByte(2480, 2);
  con.writeScreenByte(2481, 15);
  EXPECT_EQ(con.screenCell(16, 41), (console::ScreenCell{2, 15}));
  EXPECT_EQ(con.cursorColumn(), 41);  // writing a byte does not move the cursor
  con.setWidth(40);
  con.locate(2, 1);
  con.printString("w", PrintEnd::stay);
  // Offsets follow the current width: with 40 columns, row 2 starts at 2 * 40 = 80.
  EXPECT_EQ(con.readScreenByte(80), 'w');
}

TEST_F(Printing, SetWidthClearsAndResetsOnlyWhenItChanges) {
  con.setColor(14, 1, 1);
  con.printString("keep", PrintEnd::stay);
  // Asking for the width already in use must keep the text and the colours. The change to 40 below
  // clears the screen and puts foreground, background and border back to 7, 0 and 0.
  con.setWidth(80);
  EXPECT_EQ(h.row(1).substr(0, 4), "keep");
  EXPECT_EQ(con.foreground(), 14);
  con.setWidth(40);
  EXPECT_EQ(con.width(), 40);
  EXPECT_EQ(h.screen(), std::string(25, '\n'));
  EXPECT_EQ(con.foreground(), 7);
  EXPECT_EQ(con.background(), 0);
  EXPECT_EQ(con.border(), 0);
  EXPECT_EQ(con.cursorRow(), 1);
}

TEST_F(Printing, LocateKeepsOmittedValues) {
  con.locate(5, 7);
  con.locate({}, 9);
  EXPECT_EQ(con.cursorRow(), 5);
  EXPECT_EQ(con.cursorColumn(), 9);
  con.locate({}, {}, 1, 0, 7);
  EXPECT_TRUE(con.cursorVisible());
  EXPECT_EQ(console::consoleState(con).screen.cursorStartLine, 0);
  EXPECT_EQ(console::consoleState(con).screen.cursorStopLine, 7);
  // A start line given without a stop line sets both, so the stop line changes from 7 to 4.
  con.locate({}, {}, {}, 4);
  EXPECT_EQ(console::consoleState(con).screen.cursorStopLine, 4);
}

TEST_F(Printing, LocateWithOnlyTheStopLineKeepsTheStartLine) {
  con.locate({}, {}, {}, 3, 5);
  con.locate({}, {}, {}, {}, 9);
  EXPECT_EQ(console::consoleState(con).screen.cursorStartLine, 3);
  EXPECT_EQ(console::consoleState(con).screen.cursorStopLine, 9);
  con.locate({}, {}, 1);  // the shape is kept when neither line is given
  EXPECT_EQ(console::consoleState(con).screen.cursorStartLine, 3);
  EXPECT_EQ(console::consoleState(con).screen.cursorStopLine, 9);
}

}  // namespace
