// Every code of code page 437 shows as its glyph of the standard mapping, and
// game texts written in UTF-8 come back to the same codes.
#include <gtest/gtest.h>

#include <string>

#include "console/console.hpp"
#include "support/cp437_unicode.hpp"

namespace {

using testing_support::cp437Glyphs;

TEST(CodePage437, EveryCodeShowsItsStandardGlyph) {
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(static_cast<std::uint32_t>(console::unicodeForCp437(static_cast<std::uint8_t>(code))),
              static_cast<std::uint32_t>(cp437Glyphs[static_cast<std::size_t>(code)]))
        << "code " << code;
  }
}

TEST(CodePage437, TextInUtf8ComesBackToItsCodes) {
  for (int code = 1; code < 255; ++code) {
    const std::string one(1, static_cast<char>(code));
    EXPECT_EQ(console::cp437FromUtf8(console::utf8FromCp437(one)), one) << "code " << code;
  }
  // Shown as spaces, and a space is a space.
  EXPECT_EQ(console::utf8FromCp437(std::string("\0\xff", 2)), "  ");
}

}  // namespace
