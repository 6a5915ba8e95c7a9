// An entry typed wrong first ("Redo from start" scrolls rows 1-24 while it is
// asked again) leaves the same picture as the entry typed right at once: the
// rules screen, the table, the wheel, the marks and the bet rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "roulette/roulette_game.hpp"
#include "roulette_test_support.hpp"

namespace {

using console::platform::ScriptExhausted;
using roulette_testing::cells;
using testing_support::HeadlessConsole;

// Every pixel, every cell's text, and the cursor.
struct Picture {
  std::string text;
  std::vector<std::uint8_t> pixels;
  std::vector<std::int16_t> cellText;
  int cursorRow = 0, cursorColumn = 0;
};

struct Played {
  HeadlessConsole h;
  Picture picture;
};

void play(Played& p, const std::string& keys) {
  p.h.platform.type(keys);
  EXPECT_THROW(p.h.run(roulette::runRoulette), ScriptExhausted);
  const console::ConsoleState& s = console::consoleState(p.h.con);
  p.picture.text = p.h.screen();
  p.picture.pixels = s.graphics.pixels;
  p.picture.cellText.assign(s.graphics.cellText.begin(), s.graphics.cellText.end());
  p.picture.cursorRow = p.h.con.cursorRow();
  p.picture.cursorColumn = p.h.con.cursorColumn();
}

struct Mistyped {
  const char* name;
  std::string typedRight;
  std::string withMistake;
};

void PrintTo(const Mistyped& m, std::ostream* out) { *out << m.name; }

class RouletteMistypedEntry : public testing::TestWithParam<Mistyped> {};

void expectSamePicture(const Mistyped& m) {
  Played right;
  play(right, m.typedRight);
  Played mistyped;
  play(mistyped, m.withMistake);
  EXPECT_EQ(mistyped.picture.text, right.picture.text);
  EXPECT_TRUE(mistyped.picture.pixels == right.picture.pixels) << "the table and the wheel, pixel for pixel";
  EXPECT_EQ(mistyped.picture.cellText, right.picture.cellText);
  EXPECT_EQ(mistyped.picture.cursorRow, right.picture.cursorRow);
  EXPECT_EQ(mistyped.picture.cursorColumn, right.picture.cursorColumn);
}

TEST_P(RouletteMistypedEntry, ShowsThePictureOfTheEntryTypedRight) { expectSamePicture(GetParam()); }

// Keys typed right: one player with 500 chips; 17 with 10, odd with 5, second block with 20.
const std::string seat = "1\r500\r";
const std::string bets = "17\r10\ro\r5\rS\r20\r";

INSTANTIATE_TEST_SUITE_P(
    Table, RouletteMistypedEntry,
    testing::Values(
        // stopped while the bets are being typed: the bet rows and the table so far
        Mistyped{"LetterAtTheNumber", seat + "17\r", seat + "x\r17\r"},
        Mistyped{"TwoNumbersAtTheNumber", seat + "17\r10\r", seat + "5,3\r17\r10\r"},
        Mistyped{"ThousandsCommaAtTheAmount", seat + "17\r10\r", seat + "17\r1,000\r10\r"},
        Mistyped{"TooLargeForASingleAtTheAmount", seat + "17\r10\r", seat + "17\r1E39\r10\r"},
        Mistyped{"CommaAtOddOrEven", seat + "17\r10\ro\r", seat + "17\r10\ro,e\ro\r"},
        Mistyped{"LetterAtTheSideAmount", seat + "17\r10\ro\r5\r", seat + "17\r10\ro\rfive\r5\r"},
        Mistyped{"CommaAtTheBlock", seat + "17\r10\ro\r5\rS\r", seat + "17\r10\ro\r5\r1,000\rS\r"},
        // the whole spin: marks, the turned wheel, the winning number and the results
        Mistyped{"EveryEntryOfASpin", seat + bets, seat + "x\r17\r1,000\r10\ro,e\ro\r40000,1\r5\rS,T\rS\rfive\r20\r"},
        // before the table: the rules screen with the count and the chips
        Mistyped{"LetterAtThePlayerCount", "1\r", "a\r1\r"},
        Mistyped{"ThousandsCommaAtTheChips", "2\r500\r", "2\r1,000\r500\r"},
        Mistyped{"RulesAndChipsThenASpin", seat + bets, "5,3\r1\r1,000\r500\r" + bets}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(RouletteMistypedEntry, TheMarkOfSeventeenStandsOnItsLabelAfterAMistake) {
  Played p;
  play(p, seat + "5,3\r17\r1,000\r10\ro\r5\rs\r20\r");
  // 17's label at row 10, column 55 is covered by the sun and a blank; 16 and 18 keep theirs.
  EXPECT_EQ(cells(p.h, 10, 55, 2), "☼ ");
  EXPECT_EQ(cells(p.h, 13, 55, 2), "16");
  EXPECT_EQ(cells(p.h, 7, 55, 2), "18");
  EXPECT_EQ(cells(p.h, 16, 65, 3), " ☼ ");
  EXPECT_EQ(cells(p.h, 4, 53, 9), "    ☼    ");
}

TEST(RouletteMistypedEntry, TwoPlayersEachWithAMistake) {
  const std::string right = "2\r500\r300\r" + bets + "0\r2\re\r1\rf\r1\r";
  const std::string mistyped = "2\r500\ra\r300\r" + std::string("x\r") + bets + "0\r2\re,o\re\r1\rf\r1,5\r1\r";
  expectSamePicture({"TwoPlayers", right, mistyped});
}

}  // namespace
