// The program's start, the stored names and the menu.
#include <gtest/gtest.h>

#include <string>

#include "capquiz/capquiz.hpp"
#include "quiz_player.hpp"

namespace {

using testing_support::expectGolden;
using testing_support::HeadlessConsole;
using testing_support::seconds;

TEST(StateTable, ListsPairEveryStateWithItsCapital) {
  capquiz::Quiz quiz;
  capquiz::loadLists(quiz);
  for (int i = 1; i <= 50; ++i) {
    EXPECT_EQ(quiz.stateNames[i], capquiz_test::statePairs[i - 1].state) << i;
    EXPECT_EQ(quiz.capitalNames[i], capquiz_test::statePairs[i - 1].capital) << i;
    EXPECT_LE(quiz.capitalNames[i].size(), 14u);
  }
}

TEST(StateTable, LoadingAgainRestoresAskedStates) {
  capquiz::Quiz quiz;
  capquiz::loadLists(quiz);
  quiz.stateNames[37].clear();
  quiz.stateNames[50].clear();
  capquiz::loadLists(quiz);
  EXPECT_EQ(quiz.stateNames[37], "Minnesota");
  EXPECT_EQ(quiz.stateNames[50], "Hawaii");
  EXPECT_EQ(quiz.capitalNames[37], "St. Paul");
}

struct Captured {
  std::string screen;
  int width = 0;
  int border = 0;
  int attributes[8] = {};
};

// Colour of each menu text, and of the plain screen around them.
struct MenuColour {
  int row, column, attribute;
};
constexpr MenuColour menuColours[] = {
    {1, 9, 0x4F},                    // bright white on red (background 12 shows as 4)
    {8, 2, 0x30},                    // black on cyan
    {12, 10, 0x1E},                  // yellow on blue (background 9 shows as 1)
    {18, 27, 0x1E}, {20, 13, 0xA0},  // blinking black on green
    {20, 26, 0xA0}, {5, 5, 0x1E},    // the cleared screen, yellow on blue
    {25, 40, 0x1E},
};

TEST(Menu, DrawsItsTextsInTheirColoursAndIgnoresOtherKeys) {
  HeadlessConsole h(seconds(10 * 3600));
  // None of these chooses anything.
  h.platform.type("a5").press({27, 0}).type("\r0 ").extended(72).extended(59).extended(133);
  std::vector<Captured> seen;
  h.platform.whenOutOfKeys([&] {
    Captured c;
    c.screen = h.screen();
    c.width = h.con.width();
    c.border = h.con.border();
    for (int i = 0; i < 8; ++i) c.attributes[i] = h.attribute(menuColours[i].row, menuColours[i].column);
    seen.push_back(c);
    h.platform.type("4");
  });

  EXPECT_EQ(h.run(capquiz::runCapquiz), 0);

  ASSERT_EQ(seen.size(), 1u) << "the menu was shown again";
  EXPECT_EQ(seen[0].width, 40);
  EXPECT_EQ(seen[0].border, 1);  // a blue border about the blue screen
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(seen[0].attributes[i], menuColours[i].attribute)
        << "row " << menuColours[i].row << ", column " << menuColours[i].column;
  }
  expectGolden(seen[0].screen, "capquiz/menu.txt");
  EXPECT_EQ(h.platform.keysLeft(), 0u);
  // The closing notice is shown in 80 columns and the program ends on it.
  EXPECT_EQ(h.con.width(), 80);
  EXPECT_EQ(h.screen().find("U.S. STATES"), std::string::npos);
  EXPECT_NE(h.screen(), std::string(25, '\n'));
  EXPECT_TRUE(h.platform.finished());
}

TEST(Menu, TitleAndBarStartWhereTheyShould) {
  HeadlessConsole h;
  std::string title, bar;
  h.platform.whenOutOfKeys([&] {
    title = h.row(1);
    bar = h.row(8);
    h.platform.type("4");
  });
  h.run(capquiz::runCapquiz);
  EXPECT_EQ(title.find(" U.S. STATES & CAPITALS "), 8u);
  EXPECT_EQ(bar.find(" Indicate which type of quiz you want "), 1u);
  EXPECT_EQ(bar.size(), 40u);
}

// The seed is the time of day's seconds times its minutes: starts with the same
// product ask the same questions, others ask different ones.
std::vector<int> firstQuestions(console::platform::Micros start) {
  HeadlessConsole h(start);
  capquiz_test::QuizPlayer player(h);
  player.menuKeys = {"2"};
  player.barKey = [](int, int n) { return console::platform::Key{static_cast<std::uint8_t>(n == 8 ? 'x' : 'n'), 0}; };
  h.run(capquiz::runCapquiz);
  std::vector<int> asked;
  for (const auto& a : player.quizzes.at(0).questions) asked.push_back(a.q);
  return asked;
}

TEST(Start, SeedsFromSecondsTimesMinutes) {
  const auto at = [](int h, int m, int s) { return seconds(h * 3600 + m * 60 + s); };
  const std::vector<int> first = firstQuestions(at(10, 7, 5));
  ASSERT_EQ(first.size(), 8u);
  EXPECT_EQ(firstQuestions(at(11, 5, 7)), first);   // 5 x 7 as well
  EXPECT_EQ(firstQuestions(at(14, 35, 1)), first);  // 1 x 35
  EXPECT_NE(firstQuestions(at(10, 7, 6)), first);   // 6 x 7
}

}  // namespace
