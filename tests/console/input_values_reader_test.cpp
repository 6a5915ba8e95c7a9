// Reading the values of an entry: the number forms, rounding, ranges, type
// marks, texts with and without quotes, and several values.
#include <gtest/gtest.h>

#include <cfloat>
#include <optional>

#include "support/case_names.hpp"
#include "value_reader.hpp"

namespace {

using console::ReadFailure;
using console::readValues;
using console::Value;
using console::ValueKind;

// One entry and what reading it as an integer must give. The value counts only when the failure is
// none; rows that fail carry 0 as a filler.
struct IntegerCase {
  const char* entry;
  ReadFailure failure;
  int value;
};

// GoogleTest uses this to print a failing case. The quotes make blanks at either end of the entry
// visible.
std::ostream& operator<<(std::ostream& out, const IntegerCase& c) { return out << '"' << c.entry << '"'; }

class ReadsAnInteger : public ::testing::TestWithParam<IntegerCase> {};

// After a failure the vector has to be empty, so a caller can't mistake a leftover for a value
// that was read.
TEST_P(ReadsAnInteger, AsTheTableSays) {
  std::vector<Value> values;
  const ReadFailure failure = readValues(GetParam().entry, {ValueKind::integer}, values);
  EXPECT_EQ(failure, GetParam().failure);
  if (GetParam().failure == ReadFailure::none) {
    ASSERT_EQ(values.size(), 1u);
    // The kind says which member of the value to look at: integer, single or text.
    EXPECT_EQ(values[0].kind, ValueKind::integer);
    EXPECT_EQ(values[0].integer, GetParam().value);
  } else {
    EXPECT_TRUE(values.empty());
  }
}

constexpr ReadFailure ok = ReadFailure::none;
// The entry can't be read as what was asked for: letters, a second decimal point, too many or too
// few values. Within one number this outranks the range, so "40000x" is a form failure although
// 40000 would not fit either.
constexpr ReadFailure form = ReadFailure::form;
// The number is well formed but does not fit. For integers the limits of -32768 and 32767 apply
// after rounding: "32767.5" goes to the even 32768 and fails, while "-32768.5" goes to the even
// -32768 and fits.
constexpr ReadFailure range = ReadFailure::range;

// Blanks inside a decimal number are dropped, so "1 2 . 5" is 12.5 and rounds to the even 12;
// inside a hexadecimal number they are an error. An ampersand without a letter means octal, so
// "&17" is 15. "&HFFFF" is 65535 and out of range; it does not wrap to -1. A type mark converts
// first: "2.50000001!" becomes the single 2.5 and then 2, but with "#" it stays above the half and
// gives 3.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadsAnInteger,
    ::testing::Values(
        // Plain numbers, spaces and signs.
        IntegerCase{"", ok, 0}, IntegerCase{"   ", ok, 0}, IntegerCase{"  7  ", ok, 7}, IntegerCase{"1 2", ok, 12},
        IntegerCase{"1 2 . 5", ok, 12}, IntegerCase{"+5", ok, 5}, IntegerCase{"-5", ok, -5}, IntegerCase{"- 3", ok, -3},
        IntegerCase{"-", ok, 0}, IntegerCase{".", ok, 0}, IntegerCase{"007", ok, 7}, IntegerCase{"-0", ok, 0},
        // Rounding halves to the even neighbour, everything else to the nearest.
        IntegerCase{"2.5", ok, 2}, IntegerCase{"3.5", ok, 4}, IntegerCase{"-3.5", ok, -4}, IntegerCase{"-2.5", ok, -2},
        IntegerCase{"0.5", ok, 0}, IntegerCase{".5", ok, 0}, IntegerCase{"1.5", ok, 2}, IntegerCase{".51", ok, 1},
        IntegerCase{"2.4999999", ok, 2}, IntegerCase{"2.50000001", ok, 3}, IntegerCase{"0.0000001", ok, 0},
        IntegerCase{"-0.7", ok, -1},
        // Exponents.
        IntegerCase{"1E3", ok, 1000}, IntegerCase{"1e3", ok, 1000}, IntegerCase{"1D3", ok, 1000},
        IntegerCase{"2d+2", ok, 200}, IntegerCase{"1.5E+2", ok, 150}, IntegerCase{"25E-1", ok, 2},
        IntegerCase{"35e-1", ok, 4}, IntegerCase{"1 E 2", ok, 100}, IntegerCase{"1E", ok, 1},
        IntegerCase{"1E-400", ok, 0}, IntegerCase{"3.2767E4", ok, 32767},
        // Other bases.
        IntegerCase{"&H1F", ok, 31}, IntegerCase{"&h1f", ok, 31}, IntegerCase{" &H7FFF ", ok, 32767},
        IntegerCase{"&O17", ok, 15}, IntegerCase{"&o17", ok, 15}, IntegerCase{"&17", ok, 15}, IntegerCase{"&H", ok, 0},
        IntegerCase{"&8", form, 0}, IntegerCase{"&HG", form, 0}, IntegerCase{"&H1 F", form, 0},
        IntegerCase{"&HFFFF", range, 0}, IntegerCase{"&H8000", range, 0},
        IntegerCase{"&HFFFFFFFFFFFFFFFFFFFF", range, 0},
        // Range.
        IntegerCase{"32767", ok, 32767}, IntegerCase{"-32768", ok, -32768}, IntegerCase{"32768", range, 0},
        IntegerCase{"-32769", range, 0}, IntegerCase{"40000", range, 0}, IntegerCase{"32767.4", ok, 32767},
        IntegerCase{"32767.5", range, 0}, IntegerCase{"-32768.5", ok, -32768}, IntegerCase{"1E5", range, 0},
        IntegerCase{"1E400", range, 0}, IntegerCase{"99999999999999999999", range, 0},
        // Type marks.
        IntegerCase{"5%", ok, 5}, IntegerCase{"5!", ok, 5}, IntegerCase{"5#", ok, 5}, IntegerCase{"5&", ok, 5},
        IntegerCase{"5 %", ok, 5}, IntegerCase{"1.5%", ok, 2}, IntegerCase{"&H1F%", ok, 31},
        IntegerCase{"40000%", range, 0}, IntegerCase{"40000&", range, 0}, IntegerCase{"3000000000&", range, 0},
        IntegerCase{"2.50000001!", ok, 2}, IntegerCase{"2.50000001#", ok, 3}, IntegerCase{"1E39!", range, 0},
        IntegerCase{"32767!", ok, 32767}, IntegerCase{"-32768!", ok, -32768}, IntegerCase{"32768!", range, 0},
        IntegerCase{"-32769!", range, 0}, IntegerCase{"32767.5!", range, 0}, IntegerCase{"-32768.5!", ok, -32768},
        IntegerCase{"32767#", ok, 32767}, IntegerCase{"32768#", range, 0}, IntegerCase{"-32769#", range, 0},
        IntegerCase{"5%%", form, 0}, IntegerCase{"5%x", form, 0},
        // What is not a number, or not one number.
        IntegerCase{"abc", form, 0}, IntegerCase{"12abc", form, 0}, IntegerCase{"1.2.3", form, 0},
        IntegerCase{"E5", form, 0}, IntegerCase{"5-", form, 0}, IntegerCase{"1,2", form, 0}, IntegerCase{",", form, 0},
        IntegerCase{"\"5\"", form, 0}, IntegerCase{"40000x", form, 0}),
    testing_support::printedCases());

// Like the integer case, with the value ignored when a failure is expected.
struct SingleCase {
  const char* entry;
  ReadFailure failure;
  float value;
};

std::ostream& operator<<(std::ostream& out, const SingleCase& c) { return out << '"' << c.entry << '"'; }

class ReadsASingle : public ::testing::TestWithParam<SingleCase> {};

// The floats are compared without any tolerance, so a reader that is off by the last bit fails.
TEST_P(ReadsASingle, AsTheTableSays) {
  std::vector<Value> values;
  EXPECT_EQ(readValues(GetParam().entry, {ValueKind::single}, values), GetParam().failure);
  if (GetParam().failure == ReadFailure::none) {
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].kind, ValueKind::single);
    EXPECT_EQ(values[0].single, GetParam().value);  // exactly the nearest single
  }
}

// Singles near 123456789 lie 8 apart, and the nearest is 123456792. Too small a number quietly
// becomes 0, as "1E-50" does, but one above FLT_MAX is a range failure. "&HFFFF" fits here
// although it is too large for an integer. The mark in "2.5%" still rounds to an integer first and
// gives 2.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadsASingle,
    ::testing::Values(SingleCase{"", ok, 0.0f}, SingleCase{"1.5", ok, 1.5f}, SingleCase{"-2.25", ok, -2.25f},
                      SingleCase{"0.1", ok, 0.1f}, SingleCase{" 3 . 1 4 ", ok, 3.14f},
                      SingleCase{"123456789", ok, 123456792.0f}, SingleCase{"1E38", ok, 1e38f},
                      SingleCase{"3.4028235E38", ok, FLT_MAX}, SingleCase{"1E39", range, 0.0f},
                      SingleCase{"-1D39", range, 0.0f}, SingleCase{"1E-50", ok, 0.0f}, SingleCase{"&H10", ok, 16.0f},
                      SingleCase{"&HFFFF", ok, 65535.0f}, SingleCase{"2.5%", ok, 2.0f}, SingleCase{"0.1#", ok, 0.1f},
                      SingleCase{"1D2", ok, 100.0f}, SingleCase{"1.5x", form, 0.0f}),
    testing_support::printedCases());

TEST(ReadsSeveralValues, InOrderSeparatedByCommas) {
  std::vector<Value> values;
  // The list of kinds decides how each field between the commas is read, in order. The text loses
  // the blanks around it but keeps the one between its words.
  ASSERT_EQ(readValues(" 1 , 2.5 ,  hello there  ", {ValueKind::integer, ValueKind::single, ValueKind::text}, values),
            ok);
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[0].integer, 1);
  EXPECT_EQ(values[1].single, 2.5f);
  EXPECT_EQ(values[2].text, "hello there");
}

// Both numbers count only when the failure is none.
struct SeveralCase {
  const char* entry;
  ReadFailure failure;
  int first, second;
};

std::ostream& operator<<(std::ostream& out, const SeveralCase& c) { return out << '"' << c.entry << '"'; }

class ReadsTwoIntegers : public ::testing::TestWithParam<SeveralCase> {};

// Both fields have to be read before anything is handed over: for "1,40000" the good 1 must not be
// left in the vector.
TEST_P(ReadsTwoIntegers, AsTheTableSays) {
  std::vector<Value> values;
  EXPECT_EQ(readValues(GetParam().entry, {ValueKind::integer, ValueKind::integer}, values), GetParam().failure);
  if (GetParam().failure == ReadFailure::none) {
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].integer, GetParam().first);
    EXPECT_EQ(values[1].integer, GetParam().second);
  } else {
    EXPECT_TRUE(values.empty());  // nothing is delivered unless all read
  }
}

// An empty field reads as 0, so ",5" gives 0 and 5, but the number of fields must match: "1" is
// one too few and "1,2,3" one too many. "1 2" is a single field, 12, and fails as well. With two
// bad fields the first one decides: "40000,x" is a range failure, "x,40000" a form failure.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadsTwoIntegers,
    ::testing::Values(SeveralCase{"1,2", ok, 1, 2}, SeveralCase{" 1 , 2 ", ok, 1, 2}, SeveralCase{",5", ok, 0, 5},
                      SeveralCase{"1,", ok, 1, 0}, SeveralCase{",", ok, 0, 0}, SeveralCase{"1", form, 0, 0},
                      SeveralCase{"", form, 0, 0}, SeveralCase{"1,2,3", form, 0, 0}, SeveralCase{"1 2", form, 0, 0},
                      SeveralCase{"40000,1", range, 0, 0}, SeveralCase{"1,40000", range, 0, 0},
                      SeveralCase{"40000,x", range, 0, 0}, SeveralCase{"x,40000", form, 0, 0}),
    testing_support::printedCases());

// The expected text is left empty for entries that must fail and is not compared then.
struct TextCase {
  const char* entry;
  ReadFailure failure;
  const char* text;
};

// The entry's own quotes are printed as they are, inside the added pair.
std::ostream& operator<<(std::ostream& out, const TextCase& c) { return out << '"' << c.entry << '"'; }

class ReadsAText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ReadsAText, AsTheTableSays) {
  std::vector<Value> values;
  EXPECT_EQ(readValues(GetParam().entry, {ValueKind::text}, values), GetParam().failure);
  if (GetParam().failure == ReadFailure::none) {
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].kind, ValueKind::text);
    EXPECT_EQ(values[0].text, GetParam().text);
  }
}

// Without quotes, blanks at the ends are dropped and a comma ends the field, so "a,b" is one value
// too many. Quotes keep both blanks and commas, and the closing quote may be missing. After a
// closing quote only blanks may follow. A quote in the middle of a word is an ordinary character,
// and bytes above 127 pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadsAText,
    ::testing::Values(TextCase{"", ok, ""}, TextCase{"   ", ok, ""}, TextCase{"  word  ", ok, "word"},
                      TextCase{"two words ", ok, "two words"}, TextCase{"a,b", form, ""},
                      TextCase{"\"a,b\"", ok, "a,b"}, TextCase{"  \" a, b \"  ", ok, " a, b "},
                      TextCase{"\"open", ok, "open"}, TextCase{"\"\"", ok, ""}, TextCase{"\"a\" b", form, ""},
                      TextCase{"ab\"c", ok, "ab\"c"}, TextCase{"12", ok, "12"}, TextCase{"\x80\xe1", ok, "\x80\xe1"}),
    testing_support::printedCases());

}  // namespace
