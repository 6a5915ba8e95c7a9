// The quiz's random indexes: each draw gives every index of its range and
// nothing outside it, so whichever state is left last is found.
#include <gtest/gtest.h>

#include <array>

#include "capquiz/capquiz.hpp"
#include "support/headless_console.hpp"

namespace {

using testing_support::HeadlessConsole;

TEST(QuizDraws, EveryIndexFromOneToTheCountComesUpAndNoOther) {
  for (int count : {50, 4}) {
    HeadlessConsole h;
    h.con.randomize(1234);
    std::array<int, 52> seen{};
    const int draws = 200 * count;
    for (int i = 0; i < draws; ++i) {
      const int index = capquiz::drawIndex(h.con, count);
      ASSERT_GE(index, 1) << "count " << count;
      ASSERT_LE(index, count) << "count " << count;
      ++seen[static_cast<std::size_t>(index)];
    }
    // About 200 of each; far from none, far from all.
    for (int index = 1; index <= count; ++index) {
      EXPECT_GT(seen[static_cast<std::size_t>(index)], 100) << index << " of " << count;
      EXPECT_LT(seen[static_cast<std::size_t>(index)], 300) << index << " of " << count;
    }
  }
}

TEST(QuizDraws, TheOneStateNotYetAskedIsTheQuestionWhicheverItIs) {
  HeadlessConsole h;
  h.con.randomize(99);
  for (int left = 1; left <= 50; ++left) {
    capquiz::Quiz quiz;
    quiz.stateNames[static_cast<std::size_t>(left)] = "Only this one";
    EXPECT_EQ(capquiz::pickQuestion(h.con, quiz), left);
  }
}

}  // namespace
