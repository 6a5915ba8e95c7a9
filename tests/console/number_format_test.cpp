/*
 * Checks the text Console::formatNumber gives for single-precision and integer values, whose first
 * place holds a minus sign or, for zero and above, a blank.
 */
#include <gtest/gtest.h>

#include "support/case_names.hpp"

#include "console/console.hpp"

using console::Console;

struct RealCase {
  float value;
  const char* text;
};

class NumberFormatReal : public ::testing::TestWithParam<RealCase> {};

TEST_P(NumberFormatReal, PrintsSevenSignificantDigitsFromTheExactValue) {
  EXPECT_EQ(Console::formatNumber(GetParam().value), GetParam().text);
}

// Plain notation lasts while seven digits are enough: 1e-7 needs seven decimals and is written
// out, while 1.5e-7 would need eight and takes an exponent. Rounding starts from the value the
// float really holds: the one nearest to 1e-38 lies slightly below it, hence 9.999999E-39.
// 12345665 has a 5 as its eighth digit, which rounds up to 1.234567E+07.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberFormatReal,
    ::testing::Values(
        RealCase{0.0f, " 0"}, RealCase{-0.0f, " 0"}, RealCase{-7.0f, "-7"}, RealCase{1000.0f, " 1000"},
        RealCase{0.5f, " .5"}, RealCase{1.0f / 3.0f, " .3333333"}, RealCase{2.0f / 3.0f, " .6666667"},
        RealCase{-2.25f, "-2.25"}, RealCase{1234567.0f, " 1234567"}, RealCase{12345678.0f, " 1.234568E+07"},
        RealCase{10000000.0f, " 1E+07"}, RealCase{0.0001f, " .0001"}, RealCase{0.00000015f, " 1.5E-07"},
        // half up on the exact value: 12345665 is exact in single precision
        RealCase{12345665.0f, " 1.234567E+07"}, RealCase{9999999.0f, " 9999999"},
        // seven nines and a carry
        RealCase{1.9999999f, " 2"}, RealCase{0.1f, " .1"}, RealCase{-12.5f, "-12.5"}, RealCase{3600.0f, " 3600"},
        RealCase{1e-7f, " .0000001"}, RealCase{1.5e-7f, " 1.5E-07"}, RealCase{0.0000001234f, " 1.234E-07"},
        RealCase{1e30f, " 1E+30"}, RealCase{3.4028235e38f, " 3.402823E+38"}, RealCase{1e-37f, " 1E-37"},
        RealCase{1e-38f, " 9.999999E-39"}, RealCase{1.4e-45f, " 1.401298E-45"}, RealCase{123.456f, " 123.456"},
        RealCase{0.001f, " .001"}, RealCase{1.0e-5f, " .00001"}, RealCase{1.0e-6f, " .000001"},
        RealCase{65535.0f, " 65535"}, RealCase{-350.0f, "-350"}),
    testing_support::namedCases([](const RealCase& c) { return std::string(c.text); }));

// The last two values are the ends of the 16-bit signed range.
TEST(NumberFormatInteger, SignPlaceAndDigits) {
  EXPECT_EQ(Console::formatNumber(0), " 0");
  EXPECT_EQ(Console::formatNumber(5), " 5");
  EXPECT_EQ(Console::formatNumber(-7), "-7");
  EXPECT_EQ(Console::formatNumber(32767), " 32767");
  EXPECT_EQ(Console::formatNumber(-32768), "-32768");
}
