// The order of the random draws: three whole quizzes in one run, replayed on a
// second generator with the same seed, following the draws as the quiz
// describes them, must ask the same states and show the same choices.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "capquiz/capquiz.hpp"
#include "quiz_player.hpp"

namespace {

using capquiz_test::AskedQuestion;
using capquiz_test::QuizKind;
using capquiz_test::QuizPlayer;
using capquiz_test::statePairs;
using testing_support::HeadlessConsole;
using testing_support::seconds;

// 10:17:43: the seed is 43 x 17.
constexpr auto clockStart = seconds(10 * 3600 + 17 * 60 + 43);
constexpr double seed = 43.0 * 17.0;

// The draws of one quiz, told on their own from a generator of the same seed.
class DrawModel {
 public:
  explicit DrawModel(console::Console& generator) : g_(generator) {}

  void newQuiz() { asked_.fill(false); }

  int drawIndex(int count) { return static_cast<int>(g_.randomUnit() * static_cast<double>(count)) + 1; }

  int pickQuestion() {
    for (;;) {
      const int q = drawIndex(50);
      if (!asked_[q]) return q;
    }
  }

  bool otherStateLeft(int q) const {
    for (int i = 1; i <= 50; ++i) {
      if (i != q && !asked_[i]) return true;
    }
    return false;
  }

  void markAsked(int q) { asked_[q] = true; }
  bool isAsked(int i) const { return asked_[i]; }
  float unit() { return g_.randomUnit(); }

 private:
  console::Console& g_;
  std::array<bool, 51> asked_{};
};

void expectTrueFalse(DrawModel& m, const AskedQuestion& a, int n) {
  const int q = m.pickQuestion();
  int shown = q;
  // On the last state left a false statement has no other state to name, and
  // the quiz shows the true one; every other false statement draws its state.
  if (!(m.unit() > 0.5f) && m.otherStateLeft(q)) {
    do {
      shown = m.drawIndex(50);
    } while (shown == q || m.isAsked(shown));
  }
  EXPECT_EQ(a.q, q) << "question " << n;
  EXPECT_EQ(a.shown, shown) << "question " << n;
  m.markAsked(q);
}

void expectMultipleChoice(DrawModel& m, const AskedQuestion& a, int n) {
  const int q = m.pickQuestion();
  int r1 = 0, r2 = 0, r3 = 0;
  for (;;) {
    do {
      r1 = m.drawIndex(50);
    } while (r1 == q);
    r2 = m.drawIndex(50);
    if (r2 == q || r2 == r1) continue;
    r3 = m.drawIndex(50);
    if (r3 == q || r3 == r1 || r3 == r2) continue;
    break;
  }
  const int p = m.drawIndex(4);
  const int inOrder[4] = {q, r1, r2, r3};
  std::vector<std::string> slots(4);
  for (int k = 0; k < 4; ++k) slots[(p - 1 + k) % 4] = statePairs[inOrder[k] - 1].capital;
  EXPECT_EQ(a.q, q) << "question " << n;
  EXPECT_EQ(a.rightSlot, p) << "question " << n;
  EXPECT_EQ(a.slotCapitals, slots) << "question " << n;
  m.markAsked(q);
}

void expectFillIn(DrawModel& m, const AskedQuestion& a, int n) {
  const int q = m.pickQuestion();
  const bool capitalAsked = m.unit() > 0.5f;
  EXPECT_EQ(a.q, q) << "question " << n;
  EXPECT_EQ(a.capitalAsked, capitalAsked) << "question " << n;
  m.markAsked(q);
}

TEST(DrawOrder, ThreeQuizzesInOneRunFollowTheSeededSequence) {
  HeadlessConsole h(clockStart);
  QuizPlayer player(h);
  player.menuKeys = {"1", "2", "3", "2"};
  player.answerRight = [](int, int n) { return n % 3 != 0; };
  // The fourth quiz is left early with x; the menu's 4 then ends the run.
  player.barKey = [](int quizNumber, int n) {
    return console::platform::Key{static_cast<std::uint8_t>(quizNumber == 3 && n == 10 ? 'x' : 'n'), 0};
  };
  EXPECT_EQ(h.run(capquiz::runCapquiz), 0);
  ASSERT_EQ(player.quizzes.size(), 4u);

  HeadlessConsole twin;
  twin.con.randomize(seed);
  DrawModel model(twin.con);
  for (const auto& quiz : player.quizzes) {
    model.newQuiz();
    int n = 0;
    for (const AskedQuestion& a : quiz.questions) {
      ++n;
      switch (quiz.kind) {
        case QuizKind::trueFalse: expectTrueFalse(model, a, n); break;
        case QuizKind::multipleChoice: expectMultipleChoice(model, a, n); break;
        case QuizKind::fillIn: expectFillIn(model, a, n); break;
      }
    }
  }
  EXPECT_EQ(player.quizzes[3].questions.size(), 10u);
}

}  // namespace
