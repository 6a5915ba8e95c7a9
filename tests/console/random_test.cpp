/*
 * Checks the random numbers for their set of values, their repeatability and their dependence on
 * the seed. Draws come from state kept in the console, so each draw moves the sequence on and
 * randomize puts it at a point fixed by the seed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/headless_console.hpp"

using testing_support::HeadlessConsole;

namespace {

std::vector<float> draws(console::Console& con, int count) {
  std::vector<float> out;
  for (int i = 0; i < count; ++i) out.push_back(con.randomUnit());
  return out;
}

// One full period of 2^24 draws hits each multiple of 2^-24 in [0, 1) exactly
// once: so the values are those multiples, uniform, never 1, and 2^-24 comes up.
TEST(RandomUnit, OnePeriodHitsEveryMultipleOfTwoToTheMinus24Once) {
  HeadlessConsole h;
  constexpr std::uint32_t states = 1u << 24;
  std::vector<bool> seen(states, false);
  bool sawSmallest = false;
  // With 2^24 possible values, 2^24 draws without a repeat must hit each one. The assertions stop
  // at the first failure instead of reporting millions.
  for (std::uint32_t i = 0; i < states; ++i) {
    const float v = h.con.randomUnit();
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
    // The product is exact in a double, so any fraction left means v is not a multiple of 2^-24.
    const double scaled = static_cast<double>(v) * states;
    const auto k = static_cast<std::uint32_t>(scaled);
    ASSERT_EQ(static_cast<double>(k), scaled) << "not a multiple of 2^-24: " << v;
    ASSERT_FALSE(seen[k]) << "value repeated within one period after " << i << " draws";
    seen[k] = true;
    sawSmallest = sawSmallest || v == 0x1p-24f;
  }
  EXPECT_TRUE(sawSmallest);
}

TEST(RandomUnit, EveryRunWithoutSeedStartsWithTheSameSequence) {
  HeadlessConsole first;
  // The different start value must not reach the generator: only randomize may change the
  // sequence.
  HeadlessConsole second(testing_support::seconds(17 * 3600));
  const auto a = draws(first.con, 50);
  EXPECT_EQ(a, draws(second.con, 50));
  EXPECT_NE(a[0], a[1]);
}

TEST(RandomUnit, TheSameSeedGivesTheSameSequence) {
  HeadlessConsole h;
  h.con.randomize(32707.47);
  const auto a = draws(h.con, 50);
  // The extra draw moves the state on, so the second seeding must not depend on where the sequence
  // stood.
  h.con.randomUnit();
  h.con.randomize(32707.47);
  EXPECT_EQ(a, draws(h.con, 50));

  HeadlessConsole other;
  other.con.randomize(32707.47);
  EXPECT_EQ(a, draws(other.con, 50));
}

TEST(RandomUnit, SeedsATickApartGiveDifferentSequences) {
  HeadlessConsole h;
  h.con.randomize(32707.47f);
  const auto a = draws(h.con, 10);
  h.con.randomize(32707.52f);
  const auto b = draws(h.con, 10);
  h.con.randomize(-32707.47f);
  const auto c = draws(h.con, 10);
  EXPECT_NE(a, b);
  EXPECT_NE(a, c);
  int same = 0;
  for (int i = 0; i < 10; ++i) same += a[i] == b[i];
  // Unequal vectors may still share most values, so this demands a difference at every position.
  EXPECT_EQ(same, 0);
}

}  // namespace
