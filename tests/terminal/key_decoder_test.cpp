// Every key of the PC keyboard table, sent as terminals send it (xterm's forms
// from libvterm, the Linux console's and rxvt's written out), decodes to the PC
// character and scan code; split reads, typing ahead and mouse reports too.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "key_tables.hpp"
#include "platform/terminal/key_decoder.hpp"
#include "support/virtual_terminal.hpp"

namespace {

using console::platform::Key;
using console::platform::Micros;
using namespace console::platform::terminal;
using terminal_testing::VirtualTerminal;

constexpr int S = VTERM_MOD_SHIFT, C = VTERM_MOD_CTRL, A = VTERM_MOD_ALT;

using terminal_testing::chr;
using terminal_testing::ext;
using terminal_testing::linuxAndRxvtKeys;
using terminal_testing::Sent;
using terminal_testing::xtermKeys;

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

// Decodes bytes that arrive at once, then lets the Esc wait run out; numLock:
// the console's Num Lock, if it has set one.
std::vector<Key> decode(const std::string& bytes, std::optional<bool> numLock = std::nullopt) {
  KeyDecoder decoder;
  if (numLock) decoder.setKeypadNumLock(*numLock);
  decoder.feed(bytes, 0);
  decoder.expire(KeyDecoder::escapeWait);
  std::vector<Key> keys;
  while (auto key = decoder.takeKey()) keys.push_back(*key);
  return keys;
}

// The same bytes in two reads, split at the given place, with no wait between.
std::vector<Key> decodeSplit(const std::string& bytes, std::size_t at, std::optional<bool> numLock = std::nullopt) {
  KeyDecoder decoder;
  if (numLock) decoder.setKeypadNumLock(*numLock);
  decoder.feed(bytes.substr(0, at), 0);
  decoder.expire(1000);
  decoder.feed(bytes.substr(at), 1000);
  decoder.expire(1000 + KeyDecoder::escapeWait);
  std::vector<Key> keys;
  while (auto key = decoder.takeKey()) keys.push_back(*key);
  return keys;
}

std::string describeState(std::optional<bool> numLock) {
  return !numLock ? "before Num Lock is set" : *numLock ? "with Num Lock on" : "with Num Lock off";
}

// Each sequence decodes to the expected keys, whole and split in two reads.
void expectDecodes(const std::string& name, const std::string& bytes, const std::vector<Key>& expected,
                   std::optional<bool> numLock) {
  ASSERT_FALSE(bytes.empty()) << name;
  EXPECT_EQ(describe(decode(bytes, numLock)), describe(expected))
      << name << " sent as " << describe(bytes) << " " << describeState(numLock);
  for (std::size_t at = 1; at < bytes.size(); ++at) {
    EXPECT_EQ(describe(decodeSplit(bytes, at, numLock)), describe(expected))
        << name << " split after " << at << " bytes of " << describe(bytes) << " " << describeState(numLock);
  }
}

void expectDecodes(const std::vector<Sent>& table, std::optional<bool> numLock = std::nullopt) {
  for (const Sent& sent : table) expectDecodes(sent.name, sent.bytes, {sent.expected}, numLock);
}

TEST(KeyDecoder, XtermKeysDecodeToPcCodes) { expectDecodes(xtermKeys()); }

TEST(KeyDecoder, LinuxConsoleAndRxvtKeysDecodeToPcCodes) { expectDecodes(linuxAndRxvtKeys()); }

TEST(KeyDecoder, EachTerminalsOwnFormsDecodeToPcCodesInBothKeypadModes) {
  for (const terminal_testing::TerminalKeys& terminal : terminal_testing::terminalKeys()) {
    SCOPED_TRACE(terminal.terminal + (terminal.applicationKeypad ? ", application keypad" : ", numeric keypad"));
    for (const Sent& sent : terminal.keys) {
      const std::vector<Key> expected = sent.expected == Key{} ? std::vector<Key>{} : std::vector<Key>{sent.expected};
      if (terminal.applicationKeypad) {
        // The console has set Num Lock, one way or the other.
        expectDecodes(sent.name, sent.bytes, expected, true);
        expectDecodes(sent.name, sent.bytes, expected, false);
      } else {
        expectDecodes(sent.name, sent.bytes, expected, std::nullopt);
      }
      // ...and the key after it is not disturbed.
      EXPECT_EQ(describe(decode(sent.bytes + "z")), describe(decode(sent.bytes)) + describe({chr('z')}))
          << sent.name << " then z";
    }
  }
}

TEST(KeyDecoder, AlacrittysKeypadEnterInApplicationModeIsEnter) {
  // Alacritty sends it as a line feed then; elsewhere a line feed is Ctrl-J.
  KeyDecoder decoder;
  decoder.feed("\n", 0);
  decoder.setLineFeedIsKeypadEnter(true);
  decoder.feed("\n\x1bOM", 10);
  decoder.setLineFeedIsKeypadEnter(false);
  decoder.feed("\n", 20);
  std::vector<Key> keys;
  while (auto key = decoder.takeKey()) keys.push_back(*key);
  EXPECT_EQ(describe(keys), describe({chr(10), chr(13), chr(13), chr(10)}));
}

TEST(KeyDecoder, KeysOffTheKeypadDecodeTheSameWhateverTheConsolesNumLock) {
  for (const bool numLock : {true, false}) {
    expectDecodes(xtermKeys(), numLock);
    expectDecodes(linuxAndRxvtKeys(), numLock);
  }
}

TEST(KeyDecoder, ApplicationKeypadKeysFollowTheConsolesNumLock) {
  for (const terminal_testing::SentKeypad& sent : terminal_testing::keypadKeys()) {
    std::vector<Key> unset;
    if (sent.unset) unset.push_back(*sent.unset);
    expectDecodes(sent.name, sent.bytes, unset, std::nullopt);
    expectDecodes(sent.name, sent.bytes, {sent.on}, true);
    expectDecodes(sent.name, sent.bytes, {sent.off}, false);
  }
}

TEST(KeyDecoder, TheNumLockSetGovernsTheKeypadKeysDecodedAfterIt) {
  VirtualTerminal vt;
  vt.feed("\x1b=");
  const std::string eight = vt.key(VTERM_KEY_KP_8, 0);
  KeyDecoder decoder;
  decoder.feed(eight, 0);
  decoder.setKeypadNumLock(false);
  decoder.feed(eight, 10);
  decoder.setKeypadNumLock(true);
  decoder.feed(eight, 20);
  decoder.setKeypadNumLock(false);
  std::vector<Key> keys;
  while (auto key = decoder.takeKey()) keys.push_back(*key);
  EXPECT_EQ(describe(keys), describe({chr('8'), ext(72), chr('8')}));
}

TEST(KeyDecoder, KeypadKeysTypedAmongOthersComeInOrderWithNumLockOff) {
  VirtualTerminal vt;
  vt.feed("\x1b=\x1b[?1002h\x1b[?1006h");
  // Keypad 8 and the Up arrow, Esc pressed twice, keypad 5 (the centre key), a
  // mouse report, keypad Enter, Alt-O, keypad 0 with nothing after it.
  const std::string typed = "a" + vt.key(VTERM_KEY_KP_8, 0) + vt.key(VTERM_KEY_UP, 0) + vt.key(VTERM_KEY_ESCAPE, 0) +
                            vt.key(VTERM_KEY_ESCAPE, 0) + "b" + vt.key(VTERM_KEY_KP_5, 0) +
                            vt.mouseButton(3, 4, 1, true) + vt.key(VTERM_KEY_KP_ENTER, 0) + vt.character('o', A) +
                            vt.key(VTERM_KEY_KP_0, 0);
  // Esc just before a character is Alt with it: Alt-B.
  const std::vector<Key> expected = {chr('a'), ext(72), ext(72), chr(27), ext(48), ext(76), chr(13), ext(24), ext(82)};
  EXPECT_EQ(describe(decode(typed, false)), describe(expected));
  for (std::size_t at = 1; at < typed.size(); ++at) {
    EXPECT_EQ(describe(decodeSplit(typed, at, false)), describe(expected)) << "split after " << at;
  }
}

TEST(KeyDecoder, KeysWithNoPcCodeAreDropped) {
  VirtualTerminal vt;
  const std::vector<std::string> dropped = {vt.key(VTERM_KEY_UP, C),
                                            vt.key(VTERM_KEY_DEL, C),
                                            vt.key(VTERM_KEY_LEFT, A),
                                            vt.key(VTERM_KEY_TAB, C),
                                            vt.key(VTERM_KEY_ENTER, A),
                                            vt.character('1', C),
                                            vt.key(VTERM_KEY_BACKSPACE, A),
                                            "\x1b[E",
                                            "\x1b[I",
                                            "\x1b[O",
                                            "\x1b[?1;2c",
                                            "\x1b[>41;354;0c",
                                            "\x1b[8;25;80t",
                                            "\x1b[200~",
                                            "\x80",
                                            "\xff",
                                            "\xe2\x82\xac" /* the euro sign: not in the code page */};
  for (const std::string& bytes : dropped) {
    EXPECT_EQ(describe(decode(bytes)), "") << describe(bytes);
    // ...and what follows still decodes.
    EXPECT_EQ(describe(decode(bytes + "z")), describe({chr('z')})) << describe(bytes) << " then z";
  }
  // Alt-[ is Esc [, the start of a sequence: alone it settles to nothing.
  EXPECT_EQ(describe(decode(vt.character('[', A))), "");
  // A sequence broken off is dropped; the byte that broke it decodes anew.
  EXPECT_EQ(describe(decode("\x1b[5\x1b[A")), describe({ext(72)}));
  EXPECT_EQ(describe(decode("\x1b[1;\x03")), describe({chr(3)}));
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
  // Esc pressed twice just before F1, all in one read: Esc, then Esc and F1
  // together as rxvt sends Alt-F1.
  EXPECT_EQ(describe(decode(typed)),
            describe({chr('a'), chr('b'), ext(72), chr(27), ext(104), chr(130), chr(13), ext(119), chr('9')}));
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
  decoder.feed("\x1b[M`++", 0);  // the wheel, X10
  EXPECT_EQ(*decoder.mouse(), (MouseReport{6, 12, false}));
  decoder.feed("\x1b[M !!", 0);  // left button at column 1, row 1
  EXPECT_EQ(*decoder.mouse(), (MouseReport{1, 1, true}));
  decoder.feed("\x1b[<0;7", 0);
  decoder.feed("9;24M", 10);
  EXPECT_EQ(*decoder.mouse(), (MouseReport{24, 79, true}));
  EXPECT_FALSE(decoder.takeKey());
}

TEST(KeyDecoder, MalformedMouseReportsAreRefusedWhole) {
  const std::vector<std::string> malformed = {
      std::string("\x1b[M  !", 6),     // X10, column 0
      std::string("\x1b[M \x10!", 6),  // X10, a negative column
      std::string("\x1b[M !\x05", 6),  // X10, a negative row
      std::string("\x1b[M\x10!!", 6),  // X10, a negative button
      "\x1b[<0;0;5M",
      "\x1b[<0;5;0M",
      "\x1b[<0;-3;5M",
      "\x1b[<0;3;-5m",
      "\x1b[<-1;3;5M",
      "\x1b[<0;3M",
      "\x1b[<0;3;5;7M",
      "\x1b[<0;;5M",
      "\x1b[<0;3:1;5M",
  };
  for (const std::string& report : malformed) {
    KeyDecoder decoder;
    decoder.feed("\x1b[<0;10;4M", 0);
    decoder.feed(report + "z", 0);
    EXPECT_EQ(*decoder.mouse(), (MouseReport{4, 10, true})) << describe(report);
    EXPECT_EQ(decoder.mousePresses(), 1u) << describe(report);
    std::vector<Key> keys;
    while (auto key = decoder.takeKey()) keys.push_back(*key);
    EXPECT_EQ(describe(keys), describe({chr('z')})) << describe(report) << ": no keys from it";
  }
}

}  // namespace

namespace {

struct DecodedKeys {
  std::vector<Key> keys;
  std::vector<bool> pasted;
};

// Decodes bytes fed in the pieces given, each the gap after the one before.
DecodedKeys decodePieces(const std::vector<std::string>& pieces, bool escapeBeforeSequenceIsAlt = true,
                         Micros gap = 1000) {
  KeyDecoder decoder;
  decoder.setEscapeBeforeSequenceIsAlt(escapeBeforeSequenceIsAlt);
  Micros now = 0;
  for (const std::string& piece : pieces) {
    decoder.feed(piece, now);
    now += gap;
    decoder.expire(now);
  }
  decoder.expire(now + KeyDecoder::escapeWait);
  DecodedKeys out;
  while (auto decoded = decoder.takeDecoded()) {
    out.keys.push_back(decoded->key);
    out.pasted.push_back(decoded->pasted);
  }
  return out;
}

TEST(KeyDecoder, ABracketedPasteIsTextMarkedAsPastedWhereverItsMarkersAreSplit) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    std::vector<Key> keys;
    std::vector<bool> pasted;
    Micros gap = 1000;
  };
  const std::vector<Case> cases = {
      {"whole",
       {"a\x1b[200~b\r\n\tc\x1b[201~d"},
       {chr('a'), chr('b'), chr(13), chr(10), chr(9), chr('c'), chr('d')},
       {false, true, true, true, true, true, false}},
      {"markers split",
       {"\x1b[20", "0~x", "y\x1b[2", "01~", "\x1b[A"},
       {chr('x'), chr('y'), ext(72)},
       {true, true, false}},
      {"a character split", {"\x1b[200~\xc3", "\xa9\x1b[201~"}, {chr(130)}, {true}},
      {"sequences and control keys dropped",
       {"\x1b[200~\x1b[A\x03\x1a\x7f"
        "e\x1b[201~"},
       {chr('['), chr('A'), chr('e')},
       {true, true, true}},
      {"no paste without its exact marker", {"\x1b[200.~a\x1b[A"}, {chr('a'), ext(72)}, {false, false}},
      {"no paste from another final", {"\x1b[200^a\x1b[A"}, {chr('a'), ext(72)}, {false, false}},
      {"an Esc before the end marker", {"\x1b[200~f\x1b", "\x1b[201~g"}, {chr('f'), chr('g')}, {true, false}},
      {"the end marker's rest long after",
       {"\x1b[200~h\x1b[2", "01~i"},
       {chr('h'), chr('i')},
       {true, false},
       10 * KeyDecoder::escapeWait},
  };
  for (const Case& c : cases) {
    const DecodedKeys got = decodePieces(c.pieces, true, c.gap);
    EXPECT_EQ(describe(got.keys), describe(c.keys)) << c.name;
    EXPECT_EQ(got.pasted, c.pasted) << c.name;
  }
}

TEST(KeyDecoder, UnderAMultiplexerEscBeforeASequenceIsEscThenTheKey) {
  // rxvt's Alt with a cursor key has no PC code and is dropped; under tmux or
  // screen the same bytes are Esc pressed, then the arrow.
  EXPECT_EQ(describe(decodePieces({"\x1b\x1b[A"}).keys), describe(std::vector<Key>{}));
  EXPECT_EQ(describe(decodePieces({"\x1b\x1b[A"}, false).keys), describe({chr(27), ext(72)}));
  EXPECT_EQ(describe(decodePieces({"\x1b", "\x1bOB"}, false).keys), describe({chr(27), ext(80)}));
  EXPECT_EQ(describe(decodePieces({"\x1b\x1b[11~"}).keys), describe({ext(104)})) << "rxvt's Alt-F1 stays";
  EXPECT_EQ(describe(decodePieces({"\x1bx"}, false).keys), describe({ext(45)})) << "Alt with a letter stays";
}

}  // namespace
