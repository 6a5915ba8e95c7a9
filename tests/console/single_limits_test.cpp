// Beyond the largest single: arithmetic holds its results there, and the
// printers show a value that is not finite as that largest single.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "console/console.hpp"
#include "support/headless_console.hpp"

namespace {

using console::Console;
using console::PrintEnd;
using testing_support::HeadlessConsole;

// The largest single, 3.40282346...E+38, in seven significant digits.
const std::string largest = "3.402823E+38";
// Both constants become doubles in PrintCase::value, which keeps infinity, NaN and the sign.
constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

struct ArithmeticCase {
  const char* what;
  float result;
  float expected;
};

// Where a result would pass the largest single it stays at that value with its sign. A NaN handed
// to heldSingle is held in the same way, and its sign bit decides between FLT_MAX and -FLT_MAX.
TEST(SingleArithmetic, ResultsBeyondTheLargestSingleAreHeldThere) {
  const ArithmeticCase cases[] = {
      {"max + max", console::singleSum(FLT_MAX, FLT_MAX), FLT_MAX},
      {"-max + -max", console::singleSum(-FLT_MAX, -FLT_MAX), -FLT_MAX},
      {"3E38 + 3E38", console::singleSum(3e38f, 3e38f), FLT_MAX},
      {"-3E38 - 3E38", console::singleDifference(-3e38f, 3e38f), -FLT_MAX},
      {"3E38 - -3E38", console::singleDifference(3e38f, -3e38f), FLT_MAX},
      {"35 x 1E37", console::singleProduct(35, 1e37f), FLT_MAX},
      {"35 x -1E37", console::singleProduct(35, -1e37f), -FLT_MAX},
      {"-2 x -3E38", console::singleProduct(-2, -3e38f), FLT_MAX},
      // within range nothing changes
      {"1.5 + 2.25", console::singleSum(1.5f, 2.25f), 3.75f},
      {"max - max", console::singleDifference(FLT_MAX, FLT_MAX), 0.0f},
      {"max + -max", console::singleSum(FLT_MAX, -FLT_MAX), 0.0f},
      {"35 x 10", console::singleProduct(35, 10), 350.0f},
      {"max + 1", console::singleSum(FLT_MAX, 1), FLT_MAX},
      {"1E38 x 3", console::singleProduct(1e38f, 3), 3e38f},
      // from a double
      {"1E39", console::heldSingle(1e39), FLT_MAX},
      {"-1E300", console::heldSingle(-1e300), -FLT_MAX},
      {"inf", console::heldSingle(std::numeric_limits<double>::infinity()), FLT_MAX},
      {"-inf", console::heldSingle(-std::numeric_limits<double>::infinity()), -FLT_MAX},
      {"NaN", console::heldSingle(std::numeric_limits<double>::quiet_NaN()), FLT_MAX},
      {"-NaN", console::heldSingle(-std::numeric_limits<double>::quiet_NaN()), -FLT_MAX},
      {"0.1", console::heldSingle(0.1), 0.1f},
      {"-2.5", console::heldSingle(-2.5), -2.5f},
  };
  // The comparison is exact on purpose: an infinity does not equal FLT_MAX, and a NaN equals
  // nothing, so a result that was not held fails. For "max + 1" the 1 is far below the spacing of
  // singles at that size, so the sum is FLT_MAX by rounding alone.
  for (const ArithmeticCase& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
}

struct PrintCase {
  double value;
  // 1E39 is finite as a double but beyond the singles, so it is paired with infinity here; both
  // forms must print the same text.
  float single;           // the same value where it has a single-precision form
  std::string number;     // formatNumber
  // The held value has more than three places, hence the percent sign in front. A positive one
  // gets no blank for a sign, unlike in number.
  std::string formatted;  // printFormatted with "###"
};

TEST(SingleLimits, ValuesThatAreNotFinitePrintAsTheLargestSingle) {
  const PrintCase cases[] = {
      {inf, inf, " " + largest, "%" + largest},         {-inf, -inf, "-" + largest, "%-" + largest},
      {nan, nan, " " + largest, "%" + largest},         {-nan, -nan, "-" + largest, "%-" + largest},
      {1e39, inf, " " + largest, "%" + largest},        {-1e300, -inf, "-" + largest, "%-" + largest},
      {FLT_MAX, FLT_MAX, " " + largest, "%" + largest}, {70, 70, " 70", " 70"},
  };
  for (const PrintCase& c : cases) {
    // The same text is expected whether the argument is a double or a float.
    EXPECT_EQ(Console::formatNumber(c.value), c.number) << c.value;
    EXPECT_EQ(Console::formatNumber(c.single), c.number) << c.value;

    HeadlessConsole single;
    single.con.printNumber(c.single, PrintEnd::stay);
    // The one extra character checks the space after the number: for the largest single that is 13
    // characters and then the blank.
    EXPECT_EQ(single.row(1).substr(0, c.number.size() + 1), c.number + " ") << c.value;

    HeadlessConsole wide;
    wide.con.printNumber(c.value, PrintEnd::stay);
    EXPECT_EQ(wide.row(1).substr(0, c.number.size() + 1), c.number + " ") << c.value;

    HeadlessConsole pattern;
    pattern.con.printFormatted("###", c.value, PrintEnd::stay);
    EXPECT_EQ(pattern.row(1).substr(0, c.formatted.size() + 1), c.formatted + " ") << c.value;
    // A blank cell looks like a printed space, so the cursor is checked as well. After " 70" it
    // stands at column 4, which shows that the pattern adds no trailing space.
    EXPECT_EQ(pattern.con.cursorColumn(), static_cast<int>(c.formatted.size()) + 1) << c.value;
  }
}

}  // namespace
