// Single questions of each kind: their screens, their judging and their draws.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <utility>

#include "capquiz/capquiz.hpp"
#include "quiz_player.hpp"

namespace {

using capquiz_test::QuizKind;
using capquiz_test::QuizPlayer;
using console::Console;
using testing_support::expectGolden;
using testing_support::HeadlessConsole;
using testing_support::seconds;

// A fixed start time fixes the seed, 43 x 17 = 731, so the questions repeat from run to run and
// the golden screens can match.
constexpr auto quizClockStart = seconds(10 * 3600 + 17 * 60 + 43);

// The first question of a quiz, answered wrong so that the correction shows.
struct GoldenCase {
  // The menu key that starts the kind of quiz.
  const char* choice;
  const char* file;
};

// GoogleTest finds this by argument-dependent lookup and names the case by its file instead of
// dumping the struct's bytes.
void PrintTo(const GoldenCase& c, std::ostream* out) { *out << c.file; }

class FirstQuestion : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(FirstQuestion, MatchesItsGoldenScreen) {
  HeadlessConsole h(quizClockStart);
  QuizPlayer player(h);
  player.menuKeys = {GetParam().choice};
  player.answerRight = [](int, int) { return false; };
  // The x leaves the quiz after its first question. The player then has no menu key left and types
  // 4, so the run ends with one quiz of one question.
  player.barKey = [](int, int) { return console::platform::Key{'x', 0}; };
  EXPECT_EQ(h.run(capquiz::runCapquiz), 0);
  ASSERT_EQ(player.quizzes.size(), 1u);
  ASSERT_EQ(player.quizzes[0].questions.size(), 1u);
  expectGolden(player.quizzes[0].questions[0].answeredScreen, GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FirstQuestion,
                         ::testing::Values(GoldenCase{"1", "capquiz/true_false.txt"},
                                           GoldenCase{"2", "capquiz/multiple_choice.txt"},
                                           GoldenCase{"3", "capquiz/fill_in.txt"}),
                         [](const auto& test) {
                           // Skips the 8 characters of "capquiz/" and then drops the 4 of ".txt",
                           // giving "true_false" for the first case. Test names may not hold a
                           // slash or a dot, so a file in another folder needs another offset.
                           std::string name = test.param.file + 8;
                           return name.substr(0, name.size() - 4);
                         });

// Questions asked straight from a prepared quiz, in the quiz's own screen setting.
void prepareScreen(Console& con) {
  // The player ignores screens that are not 40 columns wide, so without this no question would be
  // answered. The colours give the yellow on blue that it checks for.
  con.setWidth(40);
  con.setColor(14, 1, 1);
  con.clearScreen();
}

// Counts on the player answering rightly when answerRight is left unset. F to a false statement is
// right, yet the true pair is still shown.
TEST(TrueFalse, FalseStatementCalledFalseIsRightAndStillCorrected) {
  HeadlessConsole h(quizClockStart);
  QuizPlayer player(h);
  player.menuKeys = {"1"};
  EXPECT_EQ(h.run(capquiz::runCapquiz), 0);
  ASSERT_EQ(player.quizzes.size(), 1u);
  int falseCalledFalse = 0, trueCalledTrue = 0;
  for (const auto& a : player.quizzes[0].questions) {
    const std::string& screen = a.answeredScreen;
    if (!a.statementTrue) {
      ++falseCalledFalse;
      EXPECT_TRUE(a.typed == "F" || a.typed == "f");
      EXPECT_NE(screen.find(" CORRECT\n"), std::string::npos) << screen;
      // q counts from 1 and statePairs from 0: for q = 5 this is Nashville, "is the capital of",
      // Tennessee, on three lines.
      const std::string correction = std::string(capquiz_test::statePairs[a.q - 1].capital) + "\nis the capital of\n" +
                                     capquiz_test::statePairs[a.q - 1].state;
      EXPECT_NE(screen.find(correction), std::string::npos) << screen;
    } else {
      ++trueCalledTrue;
      // The search starts at the verdict because the question above it holds the same words.
      EXPECT_EQ(screen.find("is the capital of", screen.find("CORRECT")), std::string::npos) << screen;
    }
  }
  EXPECT_GT(falseCalledFalse, 10);
  EXPECT_GT(trueCalledTrue, 10);
}

TEST(TrueFalse, LastStateLeftIsShownAsATrueStatement) {
  HeadlessConsole h(quizClockStart);
  QuizPlayer player(h);
  player.startQuiz(QuizKind::trueFalse);
  // The same state comes up in every round, which the player would otherwise report as asked
  // twice.
  player.expectEveryStateOnce = false;
  player.answerRight = [](int, int n) { return n % 2 == 1; };
  capquiz::Quiz quiz;
  h.run([&](Console& con) {
    prepareScreen(con);
    capquiz::loadLists(quiz);
    for (int i = 1; i <= 50; ++i) {
      // An empty name marks a state as already asked, so only number 5 can be drawn.
      if (i != 5) quiz.stateNames[i].clear();
    }
    for (int round = 0; round < 24; ++round) {
      // The name is put back before each round, since the pick needs at least one state not yet
      // asked.
      quiz.stateNames[5] = "Tennessee";
      capquiz::askTrueFalse(con, quiz);
    }
  });
  const auto& questions = player.quizzes.at(0).questions;
  ASSERT_EQ(questions.size(), 24u);
  for (const auto& a : questions) {
    EXPECT_EQ(a.q, 5);
    EXPECT_TRUE(a.statementTrue);
  }
  EXPECT_EQ(quiz.quizzedCount, 24);
  // The odd questions from 1 to 23 are answered right, which makes 12 of 24.
  EXPECT_EQ(quiz.correctCount, 12);
}

TEST(MultipleChoice, RightCapitalIsEquallyLikelyInEachSlot) {
  constexpr int quizzes = 24;
  HeadlessConsole h(quizClockStart);
  QuizPlayer player(h);
  for (int i = 0; i < quizzes; ++i) player.menuKeys.push_back("2");
  player.answerRight = [](int, int n) { return n % 4 != 0; };
  EXPECT_EQ(h.run(capquiz::runCapquiz), 0);

  ASSERT_EQ(player.quizzes.size(), static_cast<std::size_t>(quizzes));
  std::array<int, 5> inSlot{};
  int questions = 0;
  for (const auto& quiz : player.quizzes) {
    for (const auto& a : quiz.questions) {
      // Slots run from 1 to 4, so element 0 stays unused; at() throws on an index outside the
      // array.
      ++inSlot.at(a.rightSlot);
      ++questions;
    }
  }
  ASSERT_EQ(questions, 50 * quizzes);
  // 300 expected in each slot; the bounds lie about five standard deviations out.
  for (int slot = 1; slot <= 4; ++slot) {
    // 1200 questions with a chance of 1/4 give a standard deviation of sqrt(1200 x 1/4 x 3/4) =
    // 15, so 75 either way is five of them.
    EXPECT_GT(inSlot[slot], 225) << "slot " << slot;
    EXPECT_LT(inSlot[slot], 375) << "slot " << slot;
  }
}

// right holds for both entries, so capitalTyped and stateTyped must both be acceptable or both be
// wrong.
struct FillInCase {
  const char* name;
  int q;
  const char* capitalTyped;
  const char* stateTyped;
  bool right;
};

void PrintTo(const FillInCase& c, std::ostream* out) { *out << c.name; }

class FillIn : public ::testing::TestWithParam<FillInCase> {};

// Every case is asked until both the capital and the state have been asked.
TEST_P(FillIn, CaseDoesNotMatterButSpacesAndFullStopsDo) {
  const FillInCase& c = GetParam();
  HeadlessConsole h(quizClockStart);
  QuizPlayer player(h);
  player.startQuiz(QuizKind::fillIn);
  player.expectEveryStateOnce = false;
  // This takes the place of answerRight, and its second value is the verdict the player then
  // expects on the screen.
  player.fillInEntry = [&](bool capitalAsked, int) {
    return std::pair{std::string(capitalAsked ? c.capitalTyped : c.stateTyped), c.right};
  };
  capquiz::Quiz quiz;
  h.run([&](Console& con) {
    prepareScreen(con);
    capquiz::loadLists(quiz);
    // Copied before the loop clears every name, so that each round can restore it.
    const std::string name = quiz.stateNames[c.q];
    for (int i = 1; i <= 50; ++i) quiz.stateNames[i].clear();
    for (int round = 0; round < 16; ++round) {
      quiz.stateNames[c.q] = name;
      capquiz::askFillIn(con, quiz);
    }
  });
  int capitalAsked = 0;
  for (const auto& a : player.quizzes.at(0).questions) {
    EXPECT_EQ(a.q, c.q);
    capitalAsked += a.capitalAsked;
  }
  // Together the two bounds prove that both forms of the question came up in the 16 rounds, so
  // both typed texts were judged.
  EXPECT_GT(capitalAsked, 0);
  EXPECT_LT(capitalAsked, 16);
  EXPECT_EQ(quiz.correctCount, c.right ? 16 : 0);
}

// The pairs fail for matching reasons: NoFullStop leaves the stop out of the capital and adds one
// to the state. Salem and Oregon belong together but do not answer a question about California.
INSTANTIATE_TEST_SUITE_P(Entries, FillIn,
                         ::testing::Values(FillInCase{"AsInTheTable", 22, "Sacramento", "California", true},
                                           FillInCase{"SmallLetters", 22, "sacramento", "california", true},
                                           FillInCase{"Capitals", 22, "SACRAMENTO", "CALIFORNIA", true},
                                           FillInCase{"MixedCase", 37, "st. paul", "mINNESOTA", true},
                                           FillInCase{"NoFullStop", 37, "St Paul", "Minnesota.", false},
                                           FillInCase{"LeadingSpace", 37, " St. Paul", " Minnesota", false},
                                           FillInCase{"TrailingSpace", 37, "St. Paul ", "Minnesota ", false},
                                           FillInCase{"DoubledInnerSpace", 37, "St.  Paul", "Minne sota", false},
                                           FillInCase{"Empty", 22, "", "", false},
                                           FillInCase{"OtherState", 22, "Salem", "Oregon", false}),
                         [](const auto& test) { return std::string(test.param.name); });

// Z is 90 and stays, z goes from 122 to 90, and [ goes from 91 to 59, a semicolon. Folding twice
// can therefore differ from folding once: { becomes [ and then a semicolon.
TEST(FoldToCapitals, TakesThirtyTwoOffEveryCodeAboveNinety) {
  EXPECT_EQ(capquiz::foldToCapitals("St. Paul"), "ST. PAUL");
  EXPECT_EQ(capquiz::foldToCapitals("baton rouge"), "BATON ROUGE");
  EXPECT_EQ(capquiz::foldToCapitals("AZ az"), "AZ AZ");
  EXPECT_EQ(capquiz::foldToCapitals("{|}"), "[\\]");
  EXPECT_EQ(capquiz::foldToCapitals("Z[`"), "Z;@") << "every code above 90, not only the letters";
  EXPECT_EQ(capquiz::foldToCapitals(""), "");
}

}  // namespace
