// Whole quizzes played through the menu, from the first question to the fiftieth.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "capquiz/capquiz.hpp"
#include "quiz_player.hpp"

namespace {

using capquiz_test::QuizKind;
using capquiz_test::QuizPlayer;
using capquiz_test::trimmed;
using console::platform::Key;
using testing_support::HeadlessConsole;
using testing_support::seconds;

// A clock start of 10:17:43 seeds the generator with 43 x 17.
constexpr auto quizClockStart = seconds(10 * 3600 + 17 * 60 + 43);

// Rows of the answered screen are separated by line feeds, so two steps past a '\n' put begin at
// the start of row 3, and the text runs to the next '\n'. With no line feed left, npos + 1 wraps
// to 0 and the search starts over from row 1.
std::string row3After(const capquiz_test::AskedQuestion& asked) {
  std::string screen = asked.answeredScreen;
  std::size_t begin = 0;
  for (int r = 1; r < 3; ++r) begin = screen.find('\n', begin) + 1;
  return screen.substr(begin, screen.find('\n', begin) - begin);
}

// right takes the 1-based question number and is a plain function pointer, so the patterns may
// capture nothing.
struct AnswerPattern {
  const char* name;
  bool (*right)(int n);
  std::vector<std::pair<int, std::string>> tallyRows;  // question n: row 3 after it
};

// The percentage is cut, not rounded: 2 right of 3 is 66.67 and shows 66%. In everyThirdWrong,
// questions 3 and 6 are missed by question 7, which leaves 5 of 7, or 71%; up to question 50 there
// are 16 multiples of 3, so 34 are right. The suite below picks patterns by index, so a new entry
// needs its index added there.
const AnswerPattern patterns[] = {
    {"allRight",
     [](int) { return true; },
     {{1, "Total correct = 1 ..... 100%"}, {50, "Total correct = 50 ..... 100%"}}},
    {"everyThirdRight",
     [](int n) { return n % 3 == 0; },
     {{1, "Total correct = 0 .....   0%"}, {3, "Total correct = 1 .....  33%"}, {50, "Total correct = 16 .....  32%"}}},
    {"everyThirdWrong",
     [](int n) { return n % 3 != 0; },
     {{3, "Total correct = 2 .....  66%"}, {7, "Total correct = 5 .....  71%"}, {50, "Total correct = 34 .....  68%"}}},
};

class WholeQuiz : public ::testing::TestWithParam<std::tuple<int, int>> {};

// Menu choices start at 1, so an empty name fills place 0; (2, 1) becomes
// MultipleChoice_everyThirdRight.
std::string wholeQuizName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
  const char* kinds[] = {"", "TrueFalse", "MultipleChoice", "FillIn"};
  return std::string(kinds[std::get<0>(info.param)]) + "_" + patterns[std::get<1>(info.param)].name;
}

TEST_P(WholeQuiz, RunsToTheFiftiethQuestionWithEveryStateOnce) {
  const auto [choice, patternIndex] = GetParam();
  const AnswerPattern& pattern = patterns[patternIndex];
  HeadlessConsole h(quizClockStart);
  QuizPlayer player(h);
  player.menuKeys = {std::to_string(choice)};
  player.answerRight = [&](int, int n) { return pattern.right(n); };

  EXPECT_EQ(h.run(capquiz::runCapquiz), 0);

  ASSERT_EQ(player.quizzes.size(), 1u);
  const auto& questions = player.quizzes[0].questions;
  // An assert, not an expect, because the tally rows below index up to questions[49].
  ASSERT_EQ(questions.size(), 50u);
  std::set<int> asked;
  for (const auto& a : questions) asked.insert(a.q);
  EXPECT_EQ(asked.size(), 50u);
  EXPECT_TRUE(questions.back().lastOfQuiz);
  for (const auto& [n, row3] : pattern.tallyRows) EXPECT_EQ(row3After(questions[n - 1]), row3);
  // After the end rows a key brings the menu back, and 4 leaves.
  EXPECT_EQ(player.menusShown, 2);
}

INSTANTIATE_TEST_SUITE_P(KindsAndPatterns, WholeQuiz,
                         ::testing::Combine(::testing::Values(1, 2, 3), ::testing::Values(0, 1, 2)), wholeQuizName);

struct BarKeyCase {
  const char* name;
  Key key;
  bool backToMenu;
};

void PrintTo(const BarKeyCase& c, std::ostream* out) { *out << c.name; }

class BarKey : public ::testing::TestWithParam<BarKeyCase> {};

TEST_P(BarKey, OnlyXLeadsBackToTheMenu) {
  const BarKeyCase& c = GetParam();
  HeadlessConsole h(quizClockStart);
  QuizPlayer player(h);
  player.menuKeys = {"2"};
  // Question 1 gets the key under test. If the quiz goes on, x at question 2 ends it, so the
  // number of questions tells the two outcomes apart.
  player.barKey = [&](int, int n) { return n == 1 ? c.key : Key{'x', 0}; };

  EXPECT_EQ(h.run(capquiz::runCapquiz), 0);

  ASSERT_EQ(player.quizzes.size(), 1u);
  const auto& questions = player.quizzes[0].questions;
  EXPECT_EQ(questions.size(), c.backToMenu ? 1u : 2u);
  // The menu comes up twice either way: at the start and after the x or X that ends the quiz.
  EXPECT_EQ(player.menusShown, 2);
  if (questions.size() == 2) {
    EXPECT_NE(questions[1].answeredScreen.find("Total quizzed = 2\n"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, BarKey,
                         ::testing::Values(BarKeyCase{"x", {'x', 0}, true}, BarKeyCase{"X", {'X', 0}, true},
                                           BarKeyCase{"Esc", {27, 0}, false}, BarKeyCase{"n", {'n', 0}, false},
                                           BarKeyCase{"Enter", {13, 0}, false}, BarKeyCase{"Space", {' ', 0}, false},
                                           BarKeyCase{"Up", {0, 72}, false}, BarKeyCase{"F1", {0, 59}, false}),
                         [](const auto& test) { return std::string(test.param.name); });

struct KindPair {
  const char* first;
  const char* second;
};
void PrintTo(const KindPair& c, std::ostream* out) { *out << c.first << " then " << c.second; }

class QuizAfterEarlyExit : public ::testing::TestWithParam<KindPair> {};

TEST_P(QuizAfterEarlyExit, OffersAllFiftyStatesAgain) {
  HeadlessConsole h(quizClockStart);
  QuizPlayer player(h);
  player.menuKeys = {GetParam().first, GetParam().second};
  // Odd questions are missed, so the second quiz starts with a wrong answer and its first tally
  // must read 1 asked, 0 right. Counts kept from the first quiz, 12 asked and 6 right, would show
  // as 13 and 6.
  player.answerRight = [](int, int n) { return n % 2 == 0; };
  // Only question 12 of the first quiz gets X; the Esc typed elsewhere does not leave the quiz.
  player.barKey = [](int quiz, int n) { return quiz == 0 && n == 12 ? Key{'X', 0} : Key{27, 0}; };

  EXPECT_EQ(h.run(capquiz::runCapquiz), 0);

  ASSERT_EQ(player.quizzes.size(), 2u);
  EXPECT_EQ(player.quizzes[0].questions.size(), 12u);
  const auto& second = player.quizzes[1].questions;
  ASSERT_EQ(second.size(), 50u);
  std::set<int> asked;
  for (const auto& a : second) asked.insert(a.q);
  EXPECT_EQ(asked.size(), 50u);
  EXPECT_NE(second[0].answeredScreen.find("Total quizzed = 1\nTotal correct = 0 .....   0%\n"), std::string::npos)
      << second[0].answeredScreen;
  // At the start, after the X and after the fiftieth question of the second quiz.
  EXPECT_EQ(player.menusShown, 3);
}

INSTANTIATE_TEST_SUITE_P(
    KindPairs, QuizAfterEarlyExit, ::testing::Values(KindPair{"1", "1"}, KindPair{"2", "3"}, KindPair{"3", "2"}),
    [](const auto& test) { return std::string("Choice") + test.param.first + "Then" + test.param.second; });

}  // namespace
