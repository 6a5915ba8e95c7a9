// A hole number typed wrong first ("Redo from start" scrolls rows 1-24 while
// it is asked again) leaves the same picture as the number typed right at once:
// the board, the chart, the move panel and the entry rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "pegsol/pegsol.hpp"
#include "support/headless_console.hpp"

namespace {

using console::platform::ScriptExhausted;
using testing_support::HeadlessConsole;
using testing_support::seconds;

// Every character and attribute of the screen, and the cursor.
struct Picture {
  std::string text;
  std::vector<std::uint8_t> cells;
  int cursorRow = 0, cursorColumn = 0;
  bool cursorVisible = false;
};

Picture playUntilWaiting(const std::string& keys) {
  HeadlessConsole h;
  h.platform.setIdleLimit(seconds(5));
  h.platform.type(" ").type(keys);
  EXPECT_THROW(h.run(pegsol::runPegsol), ScriptExhausted);
  Picture p;
  p.text = h.screen();
  for (int offset = 0; offset < 4000; ++offset) p.cells.push_back(h.con.readScreenByte(offset));
  p.cursorRow = h.con.cursorRow();
  p.cursorColumn = h.con.cursorColumn();
  p.cursorVisible = h.con.cursorVisible();
  return p;
}

struct Mistyped {
  const char* name;
  std::string typedRight;   // the keys of the game typed right at once
  std::string withMistake;  // the same game with wrong entries before the right ones
};

void PrintTo(const Mistyped& m, std::ostream* out) { *out << m.name; }

class PegsolMistypedEntry : public testing::TestWithParam<Mistyped> {};

TEST_P(PegsolMistypedEntry, ShowsThePictureOfTheEntryTypedRight) {
  const Picture right = playUntilWaiting(GetParam().typedRight);
  const Picture mistyped = playUntilWaiting(GetParam().withMistake);
  EXPECT_EQ(mistyped.text, right.text);
  EXPECT_EQ(mistyped.cells, right.cells) << "characters and colours";
  EXPECT_EQ(mistyped.cursorRow, right.cursorRow);
  EXPECT_EQ(mistyped.cursorColumn, right.cursorColumn);
  EXPECT_EQ(mistyped.cursorVisible, right.cursorVisible);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PegsolMistypedEntry,
    testing::Values(
        // waiting at "Move to" with hole 5 selected (blinking)
        Mistyped{"LetterAtMoveFrom", "5\r", "a\r5\r"}, Mistyped{"OutOfRangeAtMoveFrom", "5\r", "40000\r5\r"},
        Mistyped{"TwoNumbersAtMoveFrom", "5\r", "5,3\r5\r"}, Mistyped{"ThousandsCommaAtMoveFrom", "5\r", "1,000\r5\r"},
        Mistyped{"SeveralInARow", "5\r", "a\r40000\r5,3\r1,000\r5\r"},
        // waiting at "Move from" for move 2, after 5 to 17 over 10
        Mistyped{"LetterAtMoveTo", "5\r17\r", "5\rx\r17\r"},
        Mistyped{"OutOfRangeAtMoveTo", "5\r17\r", "5\r40000\r17\r"},
        // a refused move and a mistyped entry after it
        Mistyped{"AfterARefusal", "17\r12\r10\r", "17\r1,000\r12\r5,3\r10\r"},
        // later in a game, and a restart typed after a mistake
        Mistyped{"LaterMoves", "5\r17\r12\r10\r", "5\r17\r12\r40000\r10\r"},
        Mistyped{"RestartAfterAMistake", "5\r17\r99\r", "5\r17\ra\r99\r"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(PegsolMistypedEntry, WhileAskedAgainTheRedoRowsScrollAsUsual) {
  const Picture p = playUntilWaiting("a\r");
  std::vector<std::string> rows;
  for (std::size_t at = 0; at < p.text.size();) {
    const std::size_t end = p.text.find('\n', at);
    rows.push_back(p.text.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(rows.size(), 25u);
  // The entry row has moved up one row with the rest of rows 1-24; the board too.
  EXPECT_EQ(rows[20].substr(31), "Move from ? a");
  EXPECT_EQ(rows[22].substr(0, 15), "Redo from start");
  EXPECT_EQ(rows[23], "?");
  EXPECT_EQ(p.cursorRow, 24);
  EXPECT_EQ(p.cursorColumn, 3);
  EXPECT_EQ(rows[0].substr(0, 14), "       4  5  6") << "the chart scrolled";
}

TEST(PegsolMistypedEntry, TheRepairedPictureIsTheGameAfterItsFirstMove) {
  const Picture p = playUntilWaiting("1,000\r5\r40000\r17\r");
  testing_support::expectGolden(p.text, "pegsol/after_first_move.txt");
}

}  // namespace
