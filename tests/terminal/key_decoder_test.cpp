// Every key of the PC keyboard table, sent as terminals send it (xterm's forms
// from libvterm, the Linux console's and rxvt's written out), decodes to the PC
// character and scan code; split reads, typing ahead and mouse reports too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/key_decoder.hpp"
#include "virtual_terminal.hpp"

namespace {

using console::platform::Key;
using console::platform::Micros;
using namespace console::platform::terminal;
using terminal_testing::VirtualTerminal;

constexpr int S = VTERM_MOD_SHIFT, C = VTERM_MOD_CTRL, A = VTERM_MOD_ALT;

Key ext(int scan) { return Key{0, static_cast<std::uint8_t>(scan)}; }
Key chr(int code) { return Key{static_cast<std::uint8_t>(code), 0}; }

std::string describe(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c < 32 || c > 126) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string describe(const std::vector<Key>& keys) {
  std::string out;
  for (const Key& k : keys) out += "{" + std::to_string(k.character) + "," + std::to_string(k.scan) + "}";
  return out;
}

// Decodes bytes that arrive at once, then lets the Esc wait run out.
std::vector<Key> decode(const std::string& bytes) {
  KeyDecoder decoder;
  decoder.feed(bytes, 0);
  decoder.expire(KeyDecoder::escapeWait);
  std::vector<Key> keys;
  while (auto key = decoder.takeKey()) keys.push_back(*key);
  return keys;
}

// The same bytes in two reads, split at the given place, with no wait between.
std::vector<Key> decodeSplit(const std::string& bytes, std::size_t at) {
  KeyDecoder decoder;
  decoder.feed(bytes.substr(0, at), 0);
  decoder.expire(1000);
  decoder.feed(bytes.substr(at), 1000);
  decoder.expire(1000 + KeyDecoder::escapeWait);
  std::vector<Key> keys;
  while (auto key = decoder.takeKey()) keys.push_back(*key);
  return keys;
}

struct Sent {
  std::string name;
  std::string bytes;
  Key expected;
};

void expectDecodes(const std::vector<Sent>& table) {
  for (const Sent& sent : table) {
    ASSERT_FALSE(sent.bytes.empty()) << sent.name;
    EXPECT_EQ(describe(decode(sent.bytes)), describe({sent.expected}))
        << sent.name << " sent as " << describe(sent.bytes);
    for (std::size_t at = 1; at < sent.bytes.size(); ++at) {
      EXPECT_EQ(describe(decodeSplit(sent.bytes, at)), describe({sent.expected}))
          << sent.name << " split after " << at << " bytes of " << describe(sent.bytes);
    }
  }
}

// What xterm-like terminals send, produced by libvterm.
std::vector<Sent> xtermKeys() {
  VirtualTerminal vt;
  std::vector<Sent> table;
  auto key = [&](std::string name, VTermKey k, int mods, Key expected) {
    table.push_back({name, vt.key(k, mods), expected});
  };
  auto character = [&](std::string name, char32_t c, int mods, Key expected) {
    table.push_back({name, vt.character(c, mods), expected});
  };
  // Function keys: plain, Shift, Ctrl, Alt.
  for (int n = 1; n <= 10; ++n) {
    const auto f = static_cast<VTermKey>(VTERM_KEY_FUNCTION(n));
    const std::string name = "F" + std::to_string(n);
    key(name, f, 0, ext(58 + n));
    key("Shift-" + name, f, S, ext(83 + n));
    key("Ctrl-" + name, f, C, ext(93 + n));
    key("Alt-" + name, f, A, ext(103 + n));
  }
  const auto f11 = static_cast<VTermKey>(VTERM_KEY_FUNCTION(11));
  const auto f12 = static_cast<VTermKey>(VTERM_KEY_FUNCTION(12));
  key("F11", f11, 0, ext(133));
  key("F12", f12, 0, ext(134));
  key("Shift-F11", f11, S, ext(135));
  key("Shift-F12", f12, S, ext(136));
  key("Ctrl-F11", f11, C, ext(137));
  key("Ctrl-F12", f12, C, ext(138));
  key("Alt-F11", f11, A, ext(139));
  key("Alt-F12", f12, A, ext(140));
  // The cursor block.
  key("Home", VTERM_KEY_HOME, 0, ext(71));
  key("Up", VTERM_KEY_UP, 0, ext(72));
  key("PgUp", VTERM_KEY_PAGEUP, 0, ext(73));
  key("Left", VTERM_KEY_LEFT, 0, ext(75));
  key("Right", VTERM_KEY_RIGHT, 0, ext(77));
  key("End", VTERM_KEY_END, 0, ext(79));
  key("Down", VTERM_KEY_DOWN, 0, ext(80));
  key("PgDn", VTERM_KEY_PAGEDOWN, 0, ext(81));
  key("Ins", VTERM_KEY_INS, 0, ext(82));
  key("Del", VTERM_KEY_DEL, 0, ext(83));
  key("Shift-Up", VTERM_KEY_UP, S, ext(72));
  key("Ctrl-Left", VTERM_KEY_LEFT, C, ext(115));
  key("Ctrl-Right", VTERM_KEY_RIGHT, C, ext(116));
  key("Ctrl-End", VTERM_KEY_END, C, ext(117));
  key("Ctrl-PgDn", VTERM_KEY_PAGEDOWN, C, ext(118));
  key("Ctrl-Home", VTERM_KEY_HOME, C, ext(119));
  key("Ctrl-PgUp", VTERM_KEY_PAGEUP, C, ext(132));
  key("Shift-Tab", VTERM_KEY_TAB, S, ext(15));
  // Keys with a character.
  key("Enter", VTERM_KEY_ENTER, 0, chr(13));
  key("Shift-Enter", VTERM_KEY_ENTER, S, chr(13));
  key("Ctrl-Enter", VTERM_KEY_ENTER, C, chr(10));
  key("Esc", VTERM_KEY_ESCAPE, 0, chr(27));
  key("Shift-Esc", VTERM_KEY_ESCAPE, S, chr(27));
  key("Backspace", VTERM_KEY_BACKSPACE, 0, chr(8));
  key("Shift-Backspace", VTERM_KEY_BACKSPACE, S, chr(8));
  key("Tab", VTERM_KEY_TAB, 0, chr(9));
  character("Ctrl-2", '2', C, ext(3));
  character("Ctrl-Space", ' ', C, ext(3));
  character("Ctrl-6", '6', C, chr(30));
  for (char c = 'a'; c <= 'z'; ++c) {
    character(std::string("Ctrl-") + c, static_cast<char32_t>(c), C, chr(c - 'a' + 1));
  }
  const std::string top = "qwertyuiop", middle = "asdfghjkl", bottom = "zxcvbnm";
  for (std::size_t i = 0; i < top.size(); ++i) character(std::string("Alt-") + top[i], top[i], A, ext(16 + static_cast<int>(i)));
  for (std::size_t i = 0; i < middle.size(); ++i) character(std::string("Alt-") + middle[i], middle[i], A, ext(30 + static_cast<int>(i)));
  for (std::size_t i = 0; i < bottom.size(); ++i) character(std::string("Alt-") + bottom[i], bottom[i], A, ext(44 + static_cast<int>(i)));
  character("Alt-Shift-q", 'Q', A, ext(16));
  for (int d = 1; d <= 9; ++d) {
    character("Alt-" + std::to_string(d), static_cast<char32_t>('0' + d), A, ext(119 + d));
  }
  character("Alt-0", '0', A, ext(129));
  character("Alt-minus", '-', A, ext(130));
  character("Alt-equals", '=', A, ext(131));
  // Characters, those beyond ASCII as their code page 437 codes.
  character("a", 'a', 0, chr('a'));
  character("Shift-A", 'A', S, chr('A'));
  character("space", ' ', 0, chr(' '));
  character("tilde", '~', 0, chr('~'));
  character("e acute", U'\u00E9', 0, chr(130));
  character("u umlaut", U'\u00FC', 0, chr(129));
  character("pound", U'\u00A3', 0, chr(156));
  character("one half", U'\u00BD', 0, chr(171));
  character("beta", U'\u00DF', 0, chr(225));
  return table;
}

TEST(KeyDecoder, XtermKeysDecodeToPcCodes) { expectDecodes(xtermKeys()); }

TEST(KeyDecoder, LinuxConsoleAndRxvtKeysDecodeToPcCodes) {
  std::vector<Sent> table = {
      // The Linux console.
      {"F1", "\x1b[[A", ext(59)}, {"F2", "\x1b[[B", ext(60)}, {"F3", "\x1b[[C", ext(61)},
      {"F4", "\x1b[[D", ext(62)}, {"F5", "\x1b[[E", ext(63)}, {"F6", "\x1b[17~", ext(64)},
      {"F7", "\x1b[18~", ext(65)}, {"F8", "\x1b[19~", ext(66)}, {"F9", "\x1b[20~", ext(67)},
      {"F10", "\x1b[21~", ext(68)}, {"F11", "\x1b[23~", ext(133)}, {"F12", "\x1b[24~", ext(134)},
      {"Shift-F3", "\x1b[25~", ext(86)}, {"Shift-F4", "\x1b[26~", ext(87)},
      {"Shift-F5", "\x1b[28~", ext(88)}, {"Shift-F6", "\x1b[29~", ext(89)},
      {"Shift-F7", "\x1b[31~", ext(90)}, {"Shift-F8", "\x1b[32~", ext(91)},
      {"Shift-F9", "\x1b[33~", ext(92)}, {"Shift-F10", "\x1b[34~", ext(93)},
      {"Home", "\x1b[1~", ext(71)}, {"Ins", "\x1b[2~", ext(82)}, {"Del", "\x1b[3~", ext(83)},
      {"End", "\x1b[4~", ext(79)}, {"PgUp", "\x1b[5~", ext(73)}, {"PgDn", "\x1b[6~", ext(81)},
      {"Up", "\x1b[A", ext(72)}, {"Down", "\x1b[B", ext(80)}, {"Right", "\x1b[C", ext(77)},
      {"Left", "\x1b[D", ext(75)}, {"Alt-x", "\x1bx", ext(45)}, {"Alt-5", "\x1b" "5", ext(124)},
      {"Enter", "\r", chr(13)}, {"Backspace as DEL", "\x7f", chr(8)}, {"Backspace as BS", "\b", chr(8)},
      {"Ctrl-C", "\x03", chr(3)}, {"Ctrl-Z", "\x1a", chr(26)}, {"Ctrl-J", "\n", chr(10)},
      {"Ctrl-backslash", "\x1c", chr(28)}, {"Ctrl-]", "\x1d", chr(29)}, {"NUL", std::string(1, '\0'), ext(3)},
      {"Esc", "\x1b", chr(27)},
      // Application cursor keys and keypad.
      {"Up (application)", "\x1bOA", ext(72)}, {"Home (application)", "\x1bOH", ext(71)},
      {"End (application)", "\x1bOF", ext(79)}, {"keypad 7 (application)", "\x1bOw", chr('7')},
      // rxvt's modified keys.
      {"rxvt Ctrl-F1", "\x1b[11^", ext(94)}, {"rxvt Shift-F12", "\x1b[24$", ext(136)},
      {"rxvt Ctrl-Left", "\x1bOd", ext(115)}, {"rxvt Ctrl-Right", "\x1bOc", ext(116)},
      {"rxvt Shift-Up", "\x1b[a", ext(72)}, {"rxvt Home", "\x1b[7~", ext(71)},
      {"rxvt Ctrl-PgUp", "\x1b[5^", ext(132)},
      // Terminals that report every key with its modifiers.
      {"Ctrl-i reported", "\x1b[105;5u", chr(9)}, {"Ctrl-Shift-a reported", "\x1b[97;6u", chr(1)},
      {"Alt-k reported", "\x1b[107;3u", ext(37)},
  };
  expectDecodes(table);
}

TEST(KeyDecoder, KeysWithNoPcCodeAreDropped) {
  VirtualTerminal vt;
  const std::vector<std::string> dropped = {
      vt.key(VTERM_KEY_UP, C),        vt.key(VTERM_KEY_DEL, C),     vt.key(VTERM_KEY_LEFT, A),
      vt.key(VTERM_KEY_TAB, C),       vt.key(VTERM_KEY_ENTER, A),
      vt.character('1', C),           vt.key(VTERM_KEY_BACKSPACE, A), "\x1b[E", "\x1b[I", "\x1b[O",
      "\x1b[?1;2c",                   "\x1b[8;25;80t",              "\x1b[200~", "\x80", "\xff",
      "\xe2\x82\xac" /* the euro sign: not in the code page */};
  for (const std::string& bytes : dropped) {
    EXPECT_EQ(describe(decode(bytes)), "") << describe(bytes);
    // ...and what follows still decodes.
    EXPECT_EQ(describe(decode(bytes + "z")), describe({chr('z')})) << describe(bytes) << " then z";
  }
  // Alt-[ is Esc [, the start of a sequence: alone it settles to nothing.
  EXPECT_EQ(describe(decode(vt.character('[', A))), "");
}

TEST(KeyDecoder, ALoneEscIsAKeyOnlyWhenNothingFollowsSoon) {
  KeyDecoder decoder;
  decoder.feed("\x1b", 5000);
  EXPECT_FALSE(decoder.takeKey());
  ASSERT_TRUE(decoder.pendingDeadline());
  EXPECT_EQ(*decoder.pendingDeadline(), 5000 + KeyDecoder::escapeWait);
  decoder.expire(5000 + KeyDecoder::escapeWait - 1);
  EXPECT_FALSE(decoder.takeKey()) << "still within the wait";
  decoder.feed("[B", 5000 + 20'000);  // the rest of Down, a little later
  EXPECT_EQ(describe({*decoder.takeKey()}), describe({ext(80)}));

  decoder.feed("\x1b", 100'000);
  decoder.expire(100'000 + KeyDecoder::escapeWait);
  EXPECT_EQ(describe({*decoder.takeKey()}), describe({chr(27)}));
  EXPECT_FALSE(decoder.pendingDeadline());

  // Alt-O arrives as Esc O: when nothing follows, it is Alt-O.
  decoder.feed("\x1bO", 200'000);
  EXPECT_FALSE(decoder.takeKey());
  decoder.expire(200'000 + KeyDecoder::escapeWait);
  EXPECT_EQ(describe({*decoder.takeKey()}), describe({ext(24)}));
}

TEST(KeyDecoder, KeysTypedAheadComeInOrder) {
  VirtualTerminal vt;
  std::string typed = "ab" + vt.key(VTERM_KEY_UP, 0) + vt.key(VTERM_KEY_ESCAPE, 0) + vt.key(VTERM_KEY_ESCAPE, 0) +
                      vt.key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)), 0) + "\xc3\xa9" + "\r" +
                      vt.key(VTERM_KEY_HOME, C) + "9";
  // Esc pressed twice just before F1, all in one read: two Escs, then F1.
  EXPECT_EQ(describe(decode(typed)), describe({chr('a'), chr('b'), ext(72), chr(27), chr(27), ext(59), chr(130),
                                               chr(13), ext(119), chr('9')}));
  // Every split of the stream into two reads gives the same keys.
  for (std::size_t at = 1; at < typed.size(); ++at) {
    EXPECT_EQ(describe(decodeSplit(typed, at)), describe(decode(typed))) << "split after " << at;
  }
}

TEST(KeyDecoder, MouseReportsAreKeptAndNeverBecomeKeys) {
  VirtualTerminal vt;
  vt.feed("\x1b[?1002h\x1b[?1006h");
  KeyDecoder decoder;
  EXPECT_FALSE(decoder.mouse());

  // libvterm's own SGR reports: press at row 5 column 10, drag, release.
  std::string stream = "a";
  stream += vt.mouseButton(5, 10, 1, true);
  stream += "b";
  decoder.feed(stream, 0);
  EXPECT_EQ(describe({*decoder.takeKey(), *decoder.takeKey()}), describe({chr('a'), chr('b')}));
  EXPECT_FALSE(decoder.takeKey());
  ASSERT_TRUE(decoder.mouse());
  EXPECT_EQ(*decoder.mouse(), (MouseReport{5, 10, true}));

  decoder.feed(vt.mouseMove(6, 12), 0);
  EXPECT_EQ(*decoder.mouse(), (MouseReport{6, 12, true}));
  decoder.feed(vt.mouseButton(6, 12, 1, false), 0);
  EXPECT_EQ(*decoder.mouse(), (MouseReport{6, 12, false}));
  EXPECT_FALSE(decoder.takeKey());

  // Written out: the wheel is no pen; the X10 form; a report split across reads.
  decoder.feed("\x1b[<64;30;3M", 0);
  EXPECT_EQ(*decoder.mouse(), (MouseReport{6, 12, false}));
  decoder.feed("\x1b[M !!", 0);  // left button at column 1, row 1
  EXPECT_EQ(*decoder.mouse(), (MouseReport{1, 1, true}));
  decoder.feed("\x1b[<0;7", 0);
  decoder.feed("9;24M", 10);
  EXPECT_EQ(*decoder.mouse(), (MouseReport{24, 79, true}));
  EXPECT_FALSE(decoder.takeKey());
}

}  // namespace
