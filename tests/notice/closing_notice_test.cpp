/*
 * Checks the closing notices of four programs against layouts written out by hand. The fixture
 * leaves the console in a state its program might leave, shows the notice inside a headless run,
 * and the tests then read the finished screen. The same layout tables serve twice, for what stands
 * on the screen and for the rows that noticeText returns. Table and returned rows are matched by
 * index, so both must list the rows in the same order. The tests at the end start consoles of
 * their own for bullets, lock keys and department codes.
 */
#include <gtest/gtest.h>

#include <cctype>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "notice/closing_notice.hpp"
#include "notice/notice_text.hpp"
#include "support/headless_console.hpp"

using notice::NoticeKind;
using testing_support::HeadlessConsole;

namespace {

// Columns count from 1, and the colour is compared with the cell's attribute: {8, 14, 24} means
// columns 8 to 31 in yellow.
struct Highlight {
  int column;
  int colour;
  int length;
};

// An empty row still has a base line, only without characters; an untouched row has none (hasBase
// is false) and can show highlights alone, as the distribution row does.
enum class Row { text, empty, untouched };

// One row of a notice's layout: what is there, the base text's length where it
// is fixed (0 where not), its colour, and its highlights.
struct RowLayout {
  int row;
  Row kind;
  // Counted without the three columns of a bullet, but with the blanks that highlights fill.
  int length;
  int colour;
  std::vector<Highlight> highlights;
};

// Must stay above the layouts that copy it: objects in one source file are initialised in the
// order of their definitions, so a layout placed earlier would copy a vector not yet built.
const std::vector<Highlight> distribution = {{8, 14, 24}, {33, 15, 44}};

// Shared by roulette and mazechase. On row 5 the base text is 79 long although its last 15
// characters are blanks, since the highlight at columns 65 to 79 fills them.
const std::vector<RowLayout> catalogLayout = {
    {1, Row::text, 0, 14, {}},
    {2, Row::empty, 0, 7, {}},
    {3, Row::text, 79, 7, {{5, 12, 20}, {32, 15, 11}}},
    {4, Row::text, 79, 7, {{19, 15, 3}}},
    {5, Row::text, 79, 7, {{65, 15, 15}}},
    {6, Row::text, 79, 7, {{1, 15, 17}}},
    {7, Row::text, 79, 7, {{1, 10, 20}, {23, 9, 21}, {45, 11, 23}, {69, 13, 7}}},
    {8, Row::text, 79, 7, {{1, 14, 7}}},
    {9, Row::text, 79, 7, {}},
    {10, Row::text, 79, 7, {{64, 15, 8}}},
    {11, Row::text, 79, 7, {{33, 12, 21}, {60, 15, 5}}},
    {12, Row::empty, 0, 7, {}},
    {13, Row::text, 0, 7, {}},
    {14, Row::text, 0, 7, {}},
    {15, Row::text, 0, 7, {}},
    {16, Row::text, 0, 7, {}},
    {17, Row::empty, 0, 7, {}},
    {18, Row::text, 0, 7, {}},
    {19, Row::empty, 0, 7, {}},
    {20, Row::empty, 0, 7, {}},
    {21, Row::untouched, 0, 7, distribution},
    {22, Row::empty, 0, 7, {}},
    {23, Row::text, 0, 7, {}},
};

std::vector<RowLayout> computerLayout() {
  std::vector<RowLayout> rows = {
      {1, Row::text, 0, 14, {}},          {2, Row::empty, 0, 7, {}}, {3, Row::text, 77, 7, {{18, 15, 3}, {55, 12, 10}}},
      {4, Row::text, 56, 7, {{8, 9, 5}}}, {5, Row::empty, 0, 7, {}}, {6, Row::text, 26, 11, {}},
  };
  // The bullet items have no fixed length: 0 skips the length check, but a text row must still not
  // be empty.
  for (int r = 7; r <= 17; ++r) rows.push_back({r, Row::text, 0, 7, {}});
  // Also a bullet item: its 39 characters run from column 4 to column 42, and the highlight at
  // columns 9 to 11 lies over characters 5 to 7 of the text, counted from 0.
  rows.push_back({18, Row::text, 39, 7, {{9, 15, 3}}});
  rows.push_back({19, Row::empty, 0, 7, {}});
  rows.push_back({20, Row::text, 32, 14, {}});
  rows.push_back({21, Row::text, 76, 7, {}});
  rows.push_back({22, Row::empty, 0, 7, {}});
  rows.push_back({23, Row::text, 0, 7, {}});
  return rows;
}

// Row 18 is untouched and has no highlights either, so all 80 of its columns must be blank.
const std::vector<RowLayout> mouseLayout = {
    {1, Row::text, 0, 14, {}},
    {2, Row::empty, 0, 7, {}},
    {3, Row::text, 79, 7, {{6, 12, 4}, {33, 15, 25}}},
    {4, Row::text, 79, 7, {{36, 11, 14}, {51, 12, 11}, {63, 9, 13}}},
    {5, Row::text, 79, 7, {{2, 10, 15}, {30, 13, 6}, {74, 15, 6}}},
    {6, Row::text, 79, 7, {{2, 15, 10}, {26, 15, 9}, {39, 14, 13}, {69, 15, 11}}},
    {7, Row::text, 72, 7, {{2, 15, 8}}},
    {8, Row::empty, 0, 7, {}},
    {9, Row::text, 76, 7, {}},
    {10, Row::empty, 0, 7, {}},
    {11, Row::text, 0, 7, {}},
    {12, Row::text, 0, 7, {}},
    {13, Row::text, 0, 7, {}},
    {14, Row::text, 0, 7, {}},
    {15, Row::empty, 0, 7, {}},
    {16, Row::text, 75, 7, {}},
    {17, Row::empty, 0, 7, {}},
    {18, Row::untouched, 0, 7, {}},
    {19, Row::untouched, 0, 7, distribution},
    {20, Row::empty, 0, 7, {}},
    {21, Row::empty, 0, 7, {}},
    {22, Row::text, 0, 7, {}},
    {23, Row::empty, 0, 7, {}},
};

// A kind without a case gets an empty layout. The size check in the base text test then fails for
// any notice that has lines, while the highlight test would pass with nothing to look at.
std::vector<RowLayout> layoutOf(NoticeKind kind) {
  switch (kind) {
    case NoticeKind::roulette:
    case NoticeKind::mazechase: return catalogLayout;
    case NoticeKind::capquiz: return computerLayout();
    case NoticeKind::pegsol: return mouseLayout;
  }
  return {};
}

// Row 1's base text begins at column 1 and includes the blanks before the title, so the layouts
// alone cannot tell where the title starts.
int titleColumn(NoticeKind kind) {
  switch (kind) {
    case NoticeKind::roulette:
    case NoticeKind::mazechase: return 23;
    case NoticeKind::capquiz: return 20;
    case NoticeKind::pegsol: return 21;
  }
  return 0;
}

// Names both the golden file and the test instance, so a changed name needs its golden file
// renamed too.
const char* nameOf(NoticeKind kind) {
  switch (kind) {
    case NoticeKind::roulette: return "roulette";
    case NoticeKind::mazechase: return "mazechase";
    case NoticeKind::capquiz: return "capquiz";
    case NoticeKind::pegsol: return "pegsol";
  }
  return "";
}

// The state a program may leave behind before its notice.
void leaveMess(console::Console& con, NoticeKind kind) {
  // These colours differ from the 7 expected of blank cells, so a notice that cleared the screen
  // in the colours it found would fail.
  con.setColor(12, 1);
  con.printString("left over from the game");
  switch (kind) {
    case NoticeKind::roulette:
      // The notice has to come back to text mode at 80 columns from here, just as it must undo the
      // 40 columns below.
      con.setScreenMode(console::ScreenMode::graphics);
      con.drawLine(0, 0, 639, 199, 1);
      break;
    case NoticeKind::capquiz: con.setWidth(40); break;
    case NoticeKind::pegsol: con.setLockKeys(0x20 | 0x10 | 0x80 | 0x03); break;
    case NoticeKind::mazechase: break;
  }
}

// GoogleTest builds a new fixture for each test and each program, so no test sees a screen that
// another one used.
class ClosingNotice : public ::testing::TestWithParam<NoticeKind> {
 protected:
  HeadlessConsole h;
  // Starts at a value other than 0, so the 0 expected later can only come from the run.
  int exitCode = -1;
  bool returned = false;

  void SetUp() override {
    h.platform.setIdleLimit(0);  // a notice that waited for a key would stop the run
    // The notice ends the program from inside the call, yet run comes back with the exit code. The
    // assignment after the call is therefore reached only if the notice wrongly returns.
    exitCode = h.run([&](console::Console& con) {
      leaveMess(con, GetParam());
      notice::showClosingNotice(con, GetParam());
      returned = true;
    });
  }

  int attribute(int row, int column) const { return h.attribute(row, column); }
  char32_t glyph(int row, int column) const { return console::unicodeForCp437(h.con.screenCell(row, column).code); }
};

TEST_P(ClosingNotice, EndsTheProgramAtOnceWithTheCursorOnRow24) {
  EXPECT_FALSE(returned);
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(h.platform.finished());
  EXPECT_EQ(h.platform.exitCode(), 0);
  EXPECT_EQ(h.con.cursorRow(), 24);
  EXPECT_EQ(h.con.cursorColumn(), 1);
  EXPECT_EQ(h.con.screenMode(), console::ScreenMode::text);
  EXPECT_EQ(h.con.width(), 80);
  EXPECT_EQ(h.con.border(), 0);
}

TEST_P(ClosingNotice, MatchesItsGoldenScreen) {
  testing_support::expectGolden(h.screen(), std::string("notice/") + nameOf(GetParam()) + ".txt");
}

TEST_P(ClosingNotice, EachHighlightStandsAtItsPlaceInItsColour) {
  for (const RowLayout& row : layoutOf(GetParam())) {
    for (const Highlight& hl : row.highlights) {
      SCOPED_TRACE("row " + std::to_string(row.row) + " column " + std::to_string(hl.column));
      for (int c = hl.column; c < hl.column + hl.length; ++c) EXPECT_EQ(attribute(row.row, c), hl.colour) << c;
      // The word fills its place: it neither starts nor ends with a blank.
      EXPECT_NE(glyph(row.row, hl.column), U' ');
      EXPECT_NE(glyph(row.row, hl.column + hl.length - 1), U' ');
      if (hl.column > 1) {
        // Catches a highlight that begins too early. One that runs on too far is caught by the
        // base text test, which checks the colour of every column outside the highlights.
        EXPECT_NE(attribute(row.row, hl.column - 1), hl.colour);
      }
    }
  }
}

TEST_P(ClosingNotice, BaseTextsHaveTheirLengthsAndColours) {
  const notice::NoticeText text = notice::noticeText(GetParam());
  const std::vector<RowLayout> layout = layoutOf(GetParam());
  // Has to stop the test on a mismatch, because the loop below reads both lists with the same
  // index.
  ASSERT_EQ(text.size(), layout.size());
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const RowLayout& row = layout[i];
    const notice::NoticeLine& line = text[i];
    SCOPED_TRACE("row " + std::to_string(row.row));
    EXPECT_EQ(line.row, row.row);
    EXPECT_EQ(line.hasBase, row.kind != Row::untouched);
    // A bullet takes columns 1 to 3, which the loops below leave out; the capquiz bullet test
    // checks them.
    const int start = line.bullet ? 4 : 1;
    const int end = start + static_cast<int>(line.text.size());  // first column after the text
    EXPECT_LE(end - 1, 79);
    if (row.length > 0) {
      EXPECT_EQ(static_cast<int>(line.text.size()), row.length);
    }
    if (row.kind == Row::empty) {
      EXPECT_TRUE(line.text.empty());
    }
    if (row.kind == Row::text) {
      // An empty text without a bullet would make end - 1 column 0, which is not on the screen, so
      // the test stops here first.
      ASSERT_FALSE(line.text.empty());
      EXPECT_NE(glyph(row.row, end - 1), U' ');  // the text, or the word filling its last gap
    }
    EXPECT_EQ(line.highlights.size(), row.highlights.size());
    std::set<int> highlighted;
    for (const Highlight& hl : row.highlights) {
      for (int c = hl.column; c < hl.column + hl.length; ++c) highlighted.insert(c);
    }
    for (int c = start; c < end; ++c) {
      if (!highlighted.count(c)) {
        EXPECT_EQ(attribute(row.row, c), row.colour) << "column " << c;
      }
    }
    // Nothing beyond the text, and nothing at all on rows left empty: blanks of the
    // screen cleared in light grey on black, whatever colours the program left.
    for (int c = end; c <= 80; ++c) {
      if (!highlighted.count(c)) {
        EXPECT_EQ(glyph(row.row, c), U' ') << "column " << c;
        EXPECT_EQ(attribute(row.row, c), 7) << "column " << c;
      }
    }
  }
  // The layouts end at row 23, so these two rows are checked apart; the cursor's row 24 must be
  // blank too.
  for (int r : {24, 25}) {
    for (int c = 1; c <= 80; ++c) {
      EXPECT_EQ(glyph(r, c), U' ');
      EXPECT_EQ(attribute(r, c), 7);
    }
  }
}

TEST_P(ClosingNotice, HighlightsFillGapsOrRecolourTheirWords) {
  for (const notice::NoticeLine& line : notice::noticeText(GetParam())) {
    // The quiz's notice re-colours its words, except the percentage, which fills a gap.
    const bool recoloured = GetParam() == NoticeKind::capquiz && line.row != 18;
    const int start = line.bullet ? 4 : 1;
    for (const notice::NoticeHighlight& hl : line.highlights) {
      // Without a base text there is nothing to compare, and substr throws when its offset lies
      // beyond the end of the string.
      if (!line.hasBase) continue;
      // Turns a screen column into an offset in the text: column 9 on a bullet row is offset 9 - 4
      // = 5, column 18 on a plain row is 17. A highlight must not begin left of start, or the cast
      // would give a huge offset.
      const std::string under = line.text.substr(static_cast<std::size_t>(hl.column - start), hl.text.size());
      EXPECT_EQ(under, recoloured ? hl.text : std::string(hl.text.size(), ' ')) << "row " << line.row;
    }
  }
}

TEST_P(ClosingNotice, TheTitleStartsAtItsColumnInYellow) {
  const int column = titleColumn(GetParam());
  for (int c = 1; c < column; ++c) EXPECT_EQ(glyph(1, c), U' ') << c;
  EXPECT_NE(glyph(1, column), U' ');
  EXPECT_EQ(attribute(1, column), 14);
}

TEST_P(ClosingNotice, TheDistributionRowIsAsQuoted) {
  if (GetParam() == NoticeKind::capquiz) return;  // the quiz's notice has none
  const int row = GetParam() == NoticeKind::pegsol ? 19 : 21;
  const std::string shown = h.row(row);
  // Offsets in the row count from 0, so column 8 is offset 7 and column 33 is offset 32.
  EXPECT_EQ(shown.substr(7, 24), "Distribution Encouraged!");
  EXPECT_EQ(shown.substr(32, 44), "(Upload this file, make copies for friends.)");
  EXPECT_EQ(shown.substr(0, 7), std::string(7, ' '));
}

// The last argument names the instances by program instead of by number. GoogleTest accepts only
// unique names of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Programs, ClosingNotice,
    ::testing::Values(NoticeKind::roulette, NoticeKind::mazechase, NoticeKind::capquiz, NoticeKind::pegsol),
    [](const auto& test) { return std::string(nameOf(test.param)); });

TEST(CapquizNotice, BulletsAlternateWhiteAndLightRedBeforeLightGreyItems) {
  HeadlessConsole h;
  h.run([](console::Console& con) { notice::showClosingNotice(con, NoticeKind::capquiz); });
  for (int row = 7; row <= 18; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_EQ(h.row(row).substr(0, 3), " * ");
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(h.attribute(row, c), row % 2 == 1 ? 15 : 12);
    EXPECT_EQ(h.attribute(row, 4), 7);
    EXPECT_NE(h.row(row)[3], ' ');
  }
}

TEST(PegsolNotice, LeavesCapsLockOnAndEveryOtherLockOff) {
  HeadlessConsole h;
  h.run([](console::Console& con) {
    con.setLockKeys(0x20 | 0x10 | 0x80);  // Num Lock, Scroll Lock, Insert
    notice::showClosingNotice(con, NoticeKind::pegsol);
  });
  // Caps Lock was not among the locks set above, so the notice itself must have turned it on.
  // Platform and console have to agree.
  EXPECT_EQ(h.platform.lockKeys(), 0x40);
  EXPECT_EQ(h.con.lockKeys(), 0x40);
}

// The two programs share one notice; each postal contact has its own department.
TEST(NoticeContacts, EveryProgramHasItsOwnDepartmentCode) {
  std::map<std::string, NoticeKind> codes;
  std::map<NoticeKind, std::string> screens;
  for (NoticeKind kind : {NoticeKind::roulette, NoticeKind::mazechase, NoticeKind::capquiz, NoticeKind::pegsol}) {
    HeadlessConsole h;
    h.run([&](console::Console& con) { notice::showClosingNotice(con, kind); });
    std::string screen = h.screen();
    // "Dept. XX-9": two capitals, a dash and a digit
    const std::size_t at = screen.find("Dept. ");
    ASSERT_NE(at, std::string::npos) << nameOf(kind);
    const std::string code = screen.substr(at + 6, 4);
    // The casts are needed because isupper and isdigit are undefined for negative char values.
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(code[0])) &&
                std::isupper(static_cast<unsigned char>(code[1])) && code[2] == '-' &&
                std::isdigit(static_cast<unsigned char>(code[3])))
        << code;
    // emplace leaves an existing key alone and reports false, which exposes a code used by two
    // programs.
    EXPECT_TRUE(codes.emplace(code, kind).second) << "department " << code << " used twice";
    // Removes the blank after "Dept." and the four characters of the code, so that screens
    // differing only in their code compare equal. The code must be copied out before this.
    screens[kind] = screen.erase(at + 5, 5);
  }
  EXPECT_EQ(screens[NoticeKind::roulette], screens[NoticeKind::mazechase]);
  EXPECT_NE(screens[NoticeKind::roulette], screens[NoticeKind::pegsol]);
}

}  // namespace
