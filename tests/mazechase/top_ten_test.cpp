// Sorting a new result into the table, the names, and the table screen.
#include <gtest/gtest.h>

#include "mazechase/top_ten.hpp"
#include "support/headless_console.hpp"

namespace mazechase_test {
namespace {

using mazechase::enterScore;
using mazechase::makeEntry;
using mazechase::TopTen;

std::string nameOf(const mazechase::ScoreEntry& e) { return std::string(e.name.begin(), e.name.end()); }

// Columns first to first + count - 1 of a row, as UTF-8.
std::string cells(const testing_support::HeadlessConsole& h, int row, int first, int count) {
  // One CP437 byte is one screen column, whereas a frame character or symbol takes several bytes
  // in UTF-8, so the cut is made on the CP437 form and only the piece is turned back. Columns
  // count from 1, hence first - 1.
  return console::utf8FromCp437(
      console::cp437FromUtf8(h.row(row)).substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(count)));
}

// Nothing is sorted here, so the scores must be given best first. The names are single letters
// from 'a' on, which a search for "New" cannot match.
TopTen tableOf(std::initializer_list<float> scores) {
  TopTen t;
  int k = 0;
  for (float s : scores) {
    ++k;
    t.entry(k) = makeEntry(std::string(1, static_cast<char>('a' + k - 1)), s, 1, 1);
  }
  return t;
}

TEST(TopTen, ANewScoreIsSortedInBestFirstAndBelowEqualOnes) {
  struct Case {
    std::initializer_list<float> before;
    float added;
    int expectedRank;  // 11: fell off the table
  };
  // Equal scores keep their places ahead of the new one: a 5 added to 9 8 7 6 5 4 ... lands behind
  // the old 5, at 6. A 2 added to ... 3 2 2 1 takes place 10 and pushes the 1 out.
  for (const Case& c : {Case{{}, 5, 1}, Case{{9, 8, 7, 6, 5, 4, 3, 2, 1, 1}, 5, 6},
                        Case{{9, 8, 7, 6, 5, 4, 3, 2, 1, 1}, 10, 1}, Case{{9, 8, 7, 6, 5, 4, 3, 2, 1, 1}, 1, 11},
                        Case{{9, 8, 7, 6, 5, 4, 3, 2, 2, 1}, 2, 10}, Case{{5, 5, 5}, 5, 4}}) {
    TopTen t = tableOf(c.before);
    enterScore(t, makeEntry("New", c.added, 2, 3));
    int rank = 0;
    // The search runs one slot past the ten places, where an entry that fell off must be found. A
    // rank still 0 means the entry is in no slot.
    for (int k = 1; k <= 11; ++k) {
      if (nameOf(t.slots[static_cast<std::size_t>(k - 1)]).rfind("New", 0) == 0) rank = k;
    }
    EXPECT_EQ(rank, c.expectedRank) << c.added;
    for (int k = 1; k < 10; ++k) EXPECT_GE(t.entry(k).score, t.entry(k + 1).score);
  }
}

TEST(TopTen, NamesAreCutOrPaddedToTwentyCharacters) {
  struct Case {
    std::string typed;
    std::string stored;
  };
  // The last name keeps its leading blank: seven characters and 13 blanks make 20, so its own
  // trailing blank cannot be told from padding.
  for (const Case& c : {Case{"Bob", "Bob" + std::string(17, ' ')}, Case{"", std::string(20, ' ')},
                        Case{"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRST"},
                        Case{" a, \"b\" ", " a, \"b\"" + std::string(13, ' ')}}) {
    EXPECT_EQ(nameOf(makeEntry(c.typed, 1, 1, 1)), c.stored);
  }
  const mazechase::ScoreEntry e = makeEntry("x", 12.5f, 2, 3);
  EXPECT_EQ(e.score, 12.5f);
  EXPECT_EQ(e.screens, 2);
  EXPECT_EQ(e.ghosts, 3);
}

TEST(TopTen, TheTableScreen) {
  testing_support::HeadlessConsole h;
  TopTen t;  // entry 3 onward empty: code-0 names
  t.entry(1) = makeEntry("Grace Hopper", 4321, 3, 4);
  t.entry(2) = makeEntry("Al", 0.5f, 1, 1);
  h.con.clearScreen();
  mazechase::showTopTen(h.con, t);
  testing_support::expectGolden(h.screen(), "mazechase/top_ten.txt");
  EXPECT_EQ(h.attribute(1, 13), 112);
  EXPECT_EQ(h.attribute(21, 69), 112);
  EXPECT_EQ(h.attribute(2, 15), 7);
  EXPECT_EQ(h.attribute(3, 20), 112);
  EXPECT_EQ(h.con.attribute(), 7);
}

TEST(TopTen, ControlCodesInAStoredNameDoNotDisturbTheTable) {
  // The codes printing acts on (7, 9-13, 28-31) show as blanks; their
  // neighbours (8, 14, 27, 32) are shown as printing shows them.
  struct Case {
    std::string name;
    std::string shown;
  };
  // The literal is split after each code because a hex escape takes in all hex digits that follow:
  // \x0c and b written together would be one escape.
  for (const Case& c : {Case{std::string("a\x0c"
                                         "b\x0d"
                                         "c\x1e"
                                         "d\x07"
                                         "e\x01",
                                         10),
                             "a b c d e☺"},
                        Case{std::string("\x09\x08\x0a\x0b\x0e\x1b\x1c\x1d\x1f\x20\x06", 11), " ◘  ♫←    ♠"}}) {
    testing_support::HeadlessConsole h;
    TopTen t;
    t.entry(1) = makeEntry(c.name, 1, 1, 1);
    h.con.clearScreen();
    mazechase::showTopTen(h.con, t);
    // One cell more than the name is read, so a name shifted to the right shows up too.
    EXPECT_EQ(cells(h, 2, 15, static_cast<int>(c.name.size()) + 1), c.shown + " ") << c.shown;
    for (int column = 15; column <= 34; ++column) {
      EXPECT_EQ(h.attribute(2, column), 7) << "every cell of the name is written, column " << column;
    }
    EXPECT_EQ(h.platform.bells().size(), 0u);
    // A code that moved the cursor or cleared the screen would damage the frame around the name,
    // so the rows above and below are checked.
    EXPECT_EQ(cells(h, 1, 1, 14), std::string(12, ' ') + "╔═");
    EXPECT_EQ(cells(h, 3, 13, 3), "║  ");
  }
}

}  // namespace
}  // namespace mazechase_test
