// A terminal whose locale is not UTF-8: each glyph goes out in the locale's
// own set where it has it, box drawing through the VT100 line-drawing set, a
// readable ASCII stand-in for the rest, never a UTF-8 byte; keys typed in the
// set are read in it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "code_chart.hpp"
#include "console/console.hpp"
#include "platform/ansi/cell_picture.hpp"
#include "platform/ansi/locale_charset.hpp"
#include "platform/ansi/screen_renderer.hpp"
#include "platform/terminal/terminal_platform.hpp"
#include "support/pty_child.hpp"
#include "support/temp_folder.hpp"
#include "support/virtual_terminal.hpp"

namespace {

using console::Console;
using console::unicodeForCp437;
using namespace console::platform;
using namespace console::platform::terminal;
using namespace console::platform::ansi;
using terminal_testing::PtyChild;
using terminal_testing::VirtualTerminal;

// The bytes that UTF-8 writes after the first of a character, and that
// ISO-8859-1 leaves to the C1 controls.
bool hasC1Byte(const std::string& out) {
  // The cast matters where char is signed: byte 0x95 would be negative there and never reach 0x80.
  // That byte is the second of the three that UTF-8 writes for U+2550, E2 95 90.
  for (const char c : out) {
    if (static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) <= 0x9F) return true;
  }
  return false;
}

// Asks the charset directly, without a renderer. The cases fix the order of preference: a byte of
// the set itself, then the line-drawing set, then ASCII.
TEST(LocaleCharset, EachGlyphGoesOutInTheSetTheLineDrawingSetOrAsAStandIn) {
  struct Case {
    const char* codeset;
    char32_t glyph;
    char byte;
    // Says which set the byte is to be read in. The byte alone does not tell: 'q' is a horizontal
    // line in the line-drawing set and a letter otherwise.
    bool lineDrawing;
  };
  // The same glyph appears under several sets to show that the result depends on the set: U+00E9
  // is its own byte in ISO-8859-1 but a plain e in KOI8-R and in ASCII, which goes by the name
  // ANSI_X3.4-1968 here.
  const Case cases[] = {
      {"ISO-8859-1", U'\u00E9', '\xE9', false},  // é
      {"ISO-8859-1", U'\u00A3', '\xA3', false},  // £: the set's own, before the line-drawing set's
      {"ISO-8859-1", U'\u00B7', '\xB7', false}, {"ISO-8859-1", U'\u2550', 'q', true},  // ═ drawn with the single line
      {"ISO-8859-1", U'\u2554', 'l', true},                                            // ╔
      {"ISO-8859-1", U'\u2502', 'x', true},     {"ISO-8859-1", U'\u2219', '~', true},  // the maze's dot
      {"ISO-8859-1", U'\u03C0', '{', true},     {"ISO-8859-1", U'\u263A', '@', false},  // the face
      {"ISO-8859-1", U'\u2588', '#', false},    {"ISO-8859-1", U'\u03B1', 'a', false},
      {"ISO-8859-1", U'\u2800', ' ', false},  // braille: by how many dots are lit
      {"ISO-8859-1", U'\u28FF', '#', false},    {"ISO-8859-1", U'\u2801', '.', false},
      {"KOI8-R", U'\u2500', '\x80', false},  // KOI8-R has box drawing of its own
      {"KOI8-R", U'\u00E9', 'e', false},        {"ANSI_X3.4-1968", U'\u00E9', 'e', false},
      {"ANSI_X3.4-1968", U'\u2550', 'q', true}, {"ANSI_X3.4-1968", U'\u00B0', 'f', true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.codeset) + " U+" + std::to_string(static_cast<unsigned>(c.glyph)));
    const LocaleCharset charset(c.codeset);
    const auto encoded = charset.encode(c.glyph);
    EXPECT_EQ(encoded.byte, c.byte);
    EXPECT_EQ(encoded.lineDrawing, c.lineDrawing);
  }
  // Both spellings of the name have to be recognised, with and without the hyphen and in either
  // case.
  EXPECT_TRUE(isUtf8("UTF-8"));
  EXPECT_TRUE(isUtf8("utf8"));
  EXPECT_FALSE(isUtf8("ISO-8859-1"));
}

TEST(LocaleCharset, EveryCodeShowsInALatin1TerminalWithoutAUtf8Byte) {
  terminal_testing::CodeChart chart;
  // The frame is taken once and composed again after the chart's cells are changed further down,
  // so it has to show the cells as they are at that time, and the chart must outlive it.
  const DisplayFrame frame = chart.frame();
  RenderStyle style;
  style.charset = std::make_shared<const LocaleCharset>("ISO-8859-1");
  ScreenRenderer renderer(style);
  const std::string out = renderer.render(composePicture(frame, PixelStyle::braille), true, TerminalSize{80, 25});
  EXPECT_FALSE(hasC1Byte(out)) << "no UTF-8";
  VirtualTerminal vt;
  // Set before any output is fed, or a lone byte such as E9 would be taken for the start of a
  // UTF-8 character.
  vt.readLatin1();
  vt.feed(out);
  int sameGlyph = 0;
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    const char32_t glyph = unicodeForCp437(static_cast<std::uint8_t>(code));
    // The chart puts 32 codes on a row, each two columns wide, and rows and columns count from 1.
    // Code 205 is at row 205 / 32 + 1 = 7 and column 2 * 13 + 1 = 27.
    const char32_t seen = vt.cell(code / 32 + 1, 2 * (code % 32) + 1).glyph;
    EXPECT_EQ(vt.cell(code / 32 + 1, 2 * (code % 32) + 2).glyph, U' ') << "one column each";
    // Starts at 0xA0 because the codes from 0x80 to 0x9F are controls in ISO-8859-1, not glyphs.
    const bool latin1 = glyph >= 0xA0 && glyph <= 0xFF;
    // Double and mixed lines begin at U+2550, outside this range, and so may show as single ones.
    const bool singleLine = glyph == U'\u2500' || glyph == U'\u2502' || (glyph >= U'\u250C' && glyph <= U'\u253C');
    if (glyph < 0x80 || latin1 || singleLine) {
      EXPECT_EQ(static_cast<std::uint32_t>(seen), static_cast<std::uint32_t>(glyph)) << "the glyph itself";
    } else {
      // Besides ASCII these are glyphs libvterm shows for the line-drawing set. It gives that
      // set's less-or-equal and greater-or-equal signs as U+2A7D and U+2A7E, so they differ from
      // the code page's own glyphs and are accepted here.
      EXPECT_TRUE(seen < 0x80 || (seen >= U'\u2500' && seen <= U'\u253C') || seen == U'\u2592' || seen == U'\u00B7' ||
                  seen == U'\u03C0' || seen == U'\u25C6' || seen == U'\u23BA' || seen == U'\u23BD' ||
                  seen == U'\u2A7D' || seen == U'\u2A7E')
          << "an ASCII stand-in or a line-drawing glyph, not U+" << std::hex << static_cast<std::uint32_t>(seen);
    }
    if (seen == glyph) ++sameGlyph;
  }
  EXPECT_GT(sameGlyph, 95 + 60) << "ASCII, the set's letters and the single lines show as themselves";
  // Text after the line-drawing set is text again.
  chart.cells[2 * (80 * 20)] = 205;
  // A cell takes two bytes with the character first, so this is the second cell of row index 20,
  // row 21 counted from 1. The cell before it, code 205, goes out as the byte 'q' in the
  // line-drawing set; if the renderer did not switch back, this letter would show as a line too.
  chart.cells[2 * (80 * 20 + 1)] = 'q';
  const std::string next = renderer.render(composePicture(frame, PixelStyle::braille), true, TerminalSize{80, 25});
  vt.feed(next);
  EXPECT_EQ(vt.rowText(21), "\u2500q");
}

TEST(LocaleCharset, KeysTypedInTheSetAreReadAsUtf8EvenSplitAcrossReads) {
  TypedText latin1("ISO-8859-1");
  EXPECT_EQ(latin1.toUtf8("caf\xE9 \x1b[A"), "caf\u00E9 \x1b[A") << "escape sequences pass as they are";
  TypedText japanese("EUC-JP");
  EXPECT_EQ(japanese.toUtf8("a\xA4"), "a") << "the rest of the character is awaited";
  // TypedText keeps the A4 from the call before and completes the character with A2. The b is a
  // literal of its own because the hex escape would otherwise take it in as a digit.
  EXPECT_EQ(japanese.toUtf8("\xA2"
                            "b"),
            "\u3042b");
  EXPECT_EQ(japanese.toUtf8("\xFF\xFF"
                            "c"),
            "c")
      << "what the set cannot read is dropped";
}

// A locale of ISO-8859-1, made for the test where the system has none.
class Latin1Locale {
 public:
  // The folder member is initialised before this body runs, so dir() already gives a path for the
  // command.
  Latin1Locale() {
    // The last part of the path is the locale's name, the one LC_ALL gives in the test, and
    // LOCPATH names the folder above it. The command's output is discarded, so its exit status
    // alone tells whether it worked.
    const std::string command = "localedef -i en_US -f ISO-8859-1 " + dir() + "/en_US.ISO-8859-1 >/dev/null 2>&1";
    made_ = std::system(command.c_str()) == 0;
  }
  bool made() const { return made_; }
  std::string dir() const { return dir_.string(); }

 private:
  testing_support::TempFolder dir_{"locales"};
  bool made_ = false;
};

TEST(LocaleCharset, AProgramInALatin1TerminalWritesAndReadsLatin1) {
  Latin1Locale locale;
  ASSERT_TRUE(locale.made()) << "localedef (the locales package)";
  const std::string dir = locale.dir();
  PtyChild child([&dir] {
    // Both variables are set before the platform is built, which takes its options from the
    // environment.
    setenv("LOCPATH", dir.c_str(), 1);
    setenv("LC_ALL", "en_US.ISO-8859-1", 1);
    Console con(std::make_unique<TerminalPlatform>(0, 1, TerminalOptions::fromEnvironment()));
    return con.run([](Console& c) {
      c.clearScreen();
      c.locate(2, 1);
      c.printString(console::cp437FromUtf8("\u2554\u2550\u2557 caf\u00E9 \u00A3 \u263A READY"));
      // An empty string means no key yet, so the loop polls until the byte sent by the test has
      // arrived.
      console::KeyString key;
      while (key.empty()) key = c.pollKey();
      c.locate(4, 1);
      // The cast keeps the code positive where char is signed: code 130 would otherwise print as
      // -126.
      c.printString("KEY " + std::to_string(static_cast<unsigned char>(key[0])) + " " + key + " END");
      // Keeps the program running, with its text on the screen, until the test has read row 4 and
      // sends the x.
      while (c.pollKey().empty()) {
      }
    });
  });
  child.screen().readLatin1();
  ASSERT_TRUE(child.waitFor("READY"));
  EXPECT_EQ(child.screen().rowText(2), "\u250C\u2500\u2510 caf\u00E9 \u00A3 @ READY");
  child.send("\xE9");  // é as the terminal sends it in ISO-8859-1
  ASSERT_TRUE(child.waitFor("END"));
  EXPECT_EQ(child.screen().rowText(4), "KEY 130 \u00E9 END") << "code page 437's é";
  child.send("x");
  const int status = child.waitForEnd();
  ASSERT_TRUE(WIFEXITED(status));
  const std::string& out = child.output();
  EXPECT_FALSE(hasC1Byte(out)) << "no UTF-8";
  EXPECT_NE(out.find("\x1b(0"), std::string::npos) << "the line-drawing set";
  // Looks at the last choice of a set in the whole output: ending in the line-drawing set would
  // turn the letters of whatever is written next into lines.
  EXPECT_EQ(out.compare(out.rfind("\x1b("), 3, "\x1b(B"), 0) << "G0 is ASCII again at the end";
}

}  // namespace
