// Text pasted into an entry on the headless backend is taken whole, by the
// entry editor's own rules: in batches of 16, each refused whole with one beep
// where it would take the entry past 255 characters, line breaks as Enter.
#include <gtest/gtest.h>

#include <string>

#include "support/headless_console.hpp"

namespace {

using testing_support::HeadlessConsole;
using testing_support::seconds;

TEST(PastedEntry, AFortyCharacterPasteWithItsLineBreakEndsTheEntryWhole) {
  HeadlessConsole h;
  const std::string forty = "Ann Smith, 12 Long Road, Little Hampton!";
  h.platform.after(seconds(0.5)).paste(forty + "\nsecond line\r\n");
  std::string first, second;
  h.run([&](console::Console& con) {
    first = con.inputLine("", true);
    second = con.inputLine("", true);
  });
  EXPECT_EQ(first, forty);
  EXPECT_EQ(second, "second line");
  EXPECT_TRUE(h.platform.bells().empty());
}

TEST(PastedEntry, APasteLongerThanTheEntryKeepsTheBatchesThatFitAndBeepsForThoseRefused) {
  HeadlessConsole h;
  // 300 characters: 15 batches of 16 (240) fit, the 16th batch (to 256) is refused.
  std::string text;
  for (int i = 0; i < 300; ++i) text += static_cast<char>('a' + i % 26);
  h.platform.after(seconds(0.5)).paste(text + "\r");
  std::string got;
  h.run([&](console::Console& con) { got = con.inputLine("", true); });
  ASSERT_GE(got.size(), 240u);
  EXPECT_LE(got.size(), 255u);
  EXPECT_EQ(got.substr(0, 240), text.substr(0, 240)) << "in order, nothing in between lost";
  EXPECT_FALSE(h.platform.bells().empty()) << "what would pass 255 is refused with a beep";
}

TEST(PastedEntry, AKeyPressedWhileAPasteIsTypedComesAfterIt) {
  HeadlessConsole h;
  std::string got;
  h.platform.after(seconds(0.5)).paste(std::string(30, 'p'));
  h.platform.type("\r");
  h.run([&](console::Console& con) { got = con.inputLine("", true); });
  EXPECT_EQ(got, std::string(30, 'p')) << "the Enter pressed waits behind the paste";
}

}  // namespace
