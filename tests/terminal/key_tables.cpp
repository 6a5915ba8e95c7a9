/*
 * Pairs the byte sequence a terminal sends for a key with the PC key it stands for. An expected
 * key is either a character with scan code 0, made by chr, or character 0 with a scan code, made
 * by ext. Two of the functions press keys on libvterm and record what comes out; the others write
 * the bytes by hand and join shared lists into one list per terminal. The expected side is always
 * written here, so it is independent of where the bytes come from. Each call builds its tables
 * afresh and shares nothing with other calls.
 */
#include "key_tables.hpp"

#include "support/virtual_terminal.hpp"

namespace terminal_testing {

namespace {
using console::platform::Key;
// libvterm's modifier bits as plain ints, to fit the mods parameter of the helpers below, where 0
// means no modifier.
constexpr int S = VTERM_MOD_SHIFT, C = VTERM_MOD_CTRL, A = VTERM_MOD_ALT;
}  // namespace

// What xterm-like terminals send, produced by libvterm.
std::vector<Sent> xtermKeys() {
  // One terminal serves the whole table and is fed no mode change, so the bytes are those of its
  // starting modes. A mode sequence fed between two entries would alter the ones after it.
  VirtualTerminal vt;
  std::vector<Sent> table;
  // Presses the key at the moment of the call and stores the bytes it produced, so an entry
  // reflects the state vt has right then.
  auto key = [&](std::string name, VTermKey k, int mods, Key expected) {
    table.push_back({name, vt.key(k, mods), expected});
  };
  // For keys that carry a character. The character goes in separately from the modifiers, so the
  // caller picks the case of a letter: Alt-Shift-q below is 'Q' with Alt alone.
  auto character = [&](std::string name, char32_t c, int mods, Key expected) {
    table.push_back({name, vt.character(c, mods), expected});
  };
  // Function keys: plain, Shift, Ctrl, Alt.
  for (int n = 1; n <= 10; ++n) {
    // The macro adds n to an enumerator, which gives an integer in C++, so it has to be cast back
    // to the enum.
    const auto f = static_cast<VTermKey>(VTERM_KEY_FUNCTION(n));
    const std::string name = "F" + std::to_string(n);
    // Each modifier has its own run of ten codes: F1 to F10 are 59 to 68 plain, 84 to 93 with
    // Shift, 94 to 103 with Ctrl and 104 to 113 with Alt. Ctrl-F3, for example, is 93 + 3 = 96.
    key(name, f, 0, ext(58 + n));
    key("Shift-" + name, f, S, ext(83 + n));
    key("Ctrl-" + name, f, C, ext(93 + n));
    key("Alt-" + name, f, A, ext(103 + n));
  }
  // F11 and F12 do not continue those runs, where 58 + 11 would give 69. Their codes come in pairs
  // from 133 on, in the order plain, Shift, Ctrl, Alt, so they are kept out of the loop.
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
  // Shift leaves the code of a cursor key as it is, 72 for Up either way, while Ctrl gives it a
  // new one. The Ctrl codes run from 115 to 119 and then jump to 132 for PgUp, because 120 to 131
  // belong to Alt with the digit row.
  key("Shift-Up", VTERM_KEY_UP, S, ext(72));
  key("Ctrl-Left", VTERM_KEY_LEFT, C, ext(115));
  key("Ctrl-Right", VTERM_KEY_RIGHT, C, ext(116));
  key("Ctrl-End", VTERM_KEY_END, C, ext(117));
  key("Ctrl-PgDn", VTERM_KEY_PAGEDOWN, C, ext(118));
  key("Ctrl-Home", VTERM_KEY_HOME, C, ext(119));
  key("Ctrl-PgUp", VTERM_KEY_PAGEUP, C, ext(132));
  // Plain Tab is character 9, but Shift-Tab has no character and is told apart by its scan code.
  key("Shift-Tab", VTERM_KEY_TAB, S, ext(15));
  // Keys with a character.
  key("Enter", VTERM_KEY_ENTER, 0, chr(13));
  // Shift makes no difference to Enter, Esc or Backspace, while Ctrl turns Enter's 13 into 10.
  key("Shift-Enter", VTERM_KEY_ENTER, S, chr(13));
  key("Ctrl-Enter", VTERM_KEY_ENTER, C, chr(10));
  key("Esc", VTERM_KEY_ESCAPE, 0, chr(27));
  key("Shift-Esc", VTERM_KEY_ESCAPE, S, chr(27));
  // The expected character is 8 whichever byte stands for the key; linuxAndRxvtKeys lists both
  // 0x7f and 8 for it.
  key("Backspace", VTERM_KEY_BACKSPACE, 0, chr(8));
  key("Shift-Backspace", VTERM_KEY_BACKSPACE, S, chr(8));
  key("Tab", VTERM_KEY_TAB, 0, chr(9));
  // Expected as scan code 3, not as character 0: chr(0) would be {0, 0}, the value that marks a
  // key the PC has no code for, and the two could not be told apart.
  character("Ctrl-2", '2', C, ext(3));
  character("Ctrl-Space", ' ', C, ext(3));
  character("Ctrl-6", '6', C, chr(30));
  // The letter's place in the alphabet is its control character: a gives 1 and z gives 26. Four of
  // them coincide with keys above: h with Backspace (8), i with Tab (9), j with Ctrl-Enter (10)
  // and m with Enter (13).
  for (char c = 'a'; c <= 'z'; ++c) {
    character(std::string("Ctrl-") + c, static_cast<char32_t>(c), C, chr(c - 'a' + 1));
  }
  // Alt codes number the keys by position on the keyboard, not by letter, so the strings must keep
  // the order of the keys. The rows start at 16, 30 and 44: p, tenth in the top row, is 16 + 9 =
  // 25, and x, second in the bottom row, is 44 + 1 = 45.
  const std::string top = "qwertyuiop", middle = "asdfghjkl", bottom = "zxcvbnm";
  for (std::size_t i = 0; i < top.size(); ++i)
    character(std::string("Alt-") + top[i], top[i], A, ext(16 + static_cast<int>(i)));
  for (std::size_t i = 0; i < middle.size(); ++i)
    character(std::string("Alt-") + middle[i], middle[i], A, ext(30 + static_cast<int>(i)));
  for (std::size_t i = 0; i < bottom.size(); ++i)
    character(std::string("Alt-") + bottom[i], bottom[i], A, ext(44 + static_cast<int>(i)));
  // The code belongs to the key, so Shift does not change it: 16, as for Alt-q from the loop.
  character("Alt-Shift-q", 'Q', A, ext(16));
  // Digits follow the key order too: 1 is 120 and 9 is 128. The 0 key comes after 9 and takes 129,
  // which 119 + d would miss for d = 0, so it stands apart.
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
  // For the accented and symbol characters here the expected code differs from the Unicode value,
  // so a missing conversion cannot go unnoticed: U+00E9 is 233 but 130 is expected.
  character("e acute", U'\u00E9', 0, chr(130));
  character("u umlaut", U'\u00FC', 0, chr(129));
  character("pound", U'\u00A3', 0, chr(156));
  character("one half", U'\u00BD', 0, chr(171));
  character("beta", U'\u00DF', 0, chr(225));
  return table;
}

// A hex escape in a literal takes in every hex digit after it, so Alt-5 is written as two adjacent
// literals: "\x1b5" would be a single escape. Alt-x needs no split, since x is no hex digit. The
// NUL entry is built from a count and a character because a string made from the literal "\0"
// would stop at the terminator and be empty.
std::vector<Sent> linuxAndRxvtKeys() {
  // In the reported forms the first number is the character and the second is 1 plus the modifier
  // bits, Shift 1, Alt 2, Ctrl 4. So 105;5 is Ctrl with i, character 9; 97;6 is Ctrl-Shift with a,
  // character 1; and 107;3 is Alt with k, eighth in its row, 30 + 7 = 37. In rxvt the last
  // character holds the modifier instead: ^ for Ctrl, $ for Shift, @ for both.
  return {
      // The Linux console.
      {"F1", "\x1b[[A", ext(59)},
      {"F2", "\x1b[[B", ext(60)},
      {"F3", "\x1b[[C", ext(61)},
      {"F4", "\x1b[[D", ext(62)},
      {"F5", "\x1b[[E", ext(63)},
      {"F6", "\x1b[17~", ext(64)},
      {"F7", "\x1b[18~", ext(65)},
      {"F8", "\x1b[19~", ext(66)},
      {"F9", "\x1b[20~", ext(67)},
      {"F10", "\x1b[21~", ext(68)},
      {"F11", "\x1b[23~", ext(133)},
      {"F12", "\x1b[24~", ext(134)},
      {"Shift-F3", "\x1b[25~", ext(86)},
      {"Shift-F4", "\x1b[26~", ext(87)},
      {"Shift-F5", "\x1b[28~", ext(88)},
      {"Shift-F6", "\x1b[29~", ext(89)},
      {"Shift-F7", "\x1b[31~", ext(90)},
      {"Shift-F8", "\x1b[32~", ext(91)},
      {"Shift-F9", "\x1b[33~", ext(92)},
      {"Shift-F10", "\x1b[34~", ext(93)},
      {"Home", "\x1b[1~", ext(71)},
      {"Ins", "\x1b[2~", ext(82)},
      {"Del", "\x1b[3~", ext(83)},
      {"End", "\x1b[4~", ext(79)},
      {"PgUp", "\x1b[5~", ext(73)},
      {"PgDn", "\x1b[6~", ext(81)},
      {"Up", "\x1b[A", ext(72)},
      {"Down", "\x1b[B", ext(80)},
      {"Right", "\x1b[C", ext(77)},
      {"Left", "\x1b[D", ext(75)},
      {"Alt-x", "\x1bx", ext(45)},
      {"Alt-5",
       "\x1b"
       "5",
       ext(124)},
      {"Enter", "\r", chr(13)},
      {"Backspace as DEL", "\x7f", chr(8)},
      {"Backspace as BS", "\b", chr(8)},
      {"Ctrl-C", "\x03", chr(3)},
      {"Ctrl-Z", "\x1a", chr(26)},
      {"Ctrl-J", "\n", chr(10)},
      {"Ctrl-backslash", "\x1c", chr(28)},
      {"Ctrl-]", "\x1d", chr(29)},
      {"NUL", std::string(1, '\0'), ext(3)},
      {"Esc", "\x1b", chr(27)},
      // Application cursor keys and keypad.
      {"Up (application)", "\x1bOA", ext(72)},
      {"Home (application)", "\x1bOH", ext(71)},
      {"End (application)", "\x1bOF", ext(79)},
      // rxvt's modified keys.
      {"rxvt Ctrl-F1", "\x1b[11^", ext(94)},
      {"rxvt Shift-F12", "\x1b[24$", ext(136)},
      {"rxvt Ctrl-Left", "\x1bOd", ext(115)},
      {"rxvt Ctrl-Right", "\x1bOc", ext(116)},
      {"rxvt Shift-Up", "\x1b[a", ext(72)},
      {"rxvt Home", "\x1b[7~", ext(71)},
      {"rxvt Ctrl-PgUp", "\x1b[5^", ext(132)},
      {"rxvt Ctrl-Shift-F1, the PC's Ctrl-F1", "\x1b[11@", ext(94)},
      // Terminals that report every key with its modifiers.
      {"Ctrl-i reported", "\x1b[105;5u", chr(9)},
      {"Ctrl-Shift-a reported", "\x1b[97;6u", chr(1)},
      {"Alt-k reported", "\x1b[107;3u", ext(37)},
  };
}

// First prepares lists that several terminals share and lists that belong to one, then joins them
// into one entry per terminal and keypad mode at the end. A change to a shared list reaches every
// terminal joined from it.
std::vector<TerminalKeys> terminalKeys() {
  // The function keys' plain forms, shared by xterm and the terminals that
  // follow it (st, alacritty, kitty, VTE), with a modifier as "1;m" or ";m".
  auto xtermFunctionKeys = [] {
    std::vector<Sent> keys;
    // The three arrays are read together at n - 1 and must stay in step. F1 to F4 need a plain
    // form of their own: unmodified they are Esc O and a letter, but with a modifier they become
    // Esc [ 1 ; m and that letter.
    const char* plain[12] = {"\x1bOP",   "\x1bOQ",   "\x1bOR",   "\x1bOS",   "\x1b[15~", "\x1b[17~",
                             "\x1b[18~", "\x1b[19~", "\x1b[20~", "\x1b[21~", "\x1b[23~", "\x1b[24~"};
    // The numbers skip 16 and 22, so they are looked up, not computed from n.
    const char* numbers[12] = {"1", "1", "1", "1", "15", "17", "18", "19", "20", "21", "23", "24"};
    const char finals[12] = {'P', 'Q', 'R', 'S', '~', '~', '~', '~', '~', '~', '~', '~'};
    for (int n = 1; n <= 12; ++n) {
      const std::string name = "F" + std::to_string(n);
      // Here m is 1 plus the modifier bits, which makes Shift 2, Alt 3 and Ctrl 5. Ctrl-F5 comes
      // out as Esc [15;5~ and Shift-F1 as Esc [1;2P. The first piece is a std::string because two
      // character pointers cannot be added.
      auto with = [&](int m) {
        return std::string("\x1b[") + numbers[n - 1] + ";" + std::to_string(m) + finals[n - 1];
      };
      // The same codes as in xtermKeys, with the jump after F10 folded into a second offset: F10
      // is 58 + 10 = 68 and F11 is 122 + 11 = 133. The modified forms below do likewise, so
      // Alt-F12 is 128 + 12 = 140.
      const int plainScan = n <= 10 ? 58 + n : 122 + n;
      keys.push_back({name, plain[n - 1], ext(plainScan)});
      keys.push_back({"Shift-" + name, with(2), ext(n <= 10 ? 83 + n : 124 + n)});
      keys.push_back({"Ctrl-" + name, with(5), ext(n <= 10 ? 93 + n : 126 + n)});
      keys.push_back({"Alt-" + name, with(3), ext(n <= 10 ? 103 + n : 128 + n)});
    }
    return keys;
  };
  // Takes the first list by value, so the shared lists stay unchanged however often they are
  // joined. Duplicates are kept: Alt-a and Alt-0 are in both common and alike, which is harmless
  // as long as both expect the same key.
  auto join = [](std::vector<Sent> a, const std::vector<Sent>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // What every one of them sends alike: Alt as Esc before the key, Ctrl with
  // a letter or a symbol as its control character.
  const std::vector<Sent> alike = [] {
    std::vector<Sent> keys;
    // Each row in keyboard order, paired by index with the code of its first key in firstScan; the
    // inner loop ends at the literal's terminating zero.
    const char* rows[3] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const int firstScan[3] = {16, 30, 44};
    for (int r = 0; r < 3; ++r) {
      for (int i = 0; rows[r][i] != '\0'; ++i) {
        const char c = rows[r][i];
        // Appending the character at run time avoids the hex escape trouble that a literal has
        // with a to f. Alt-f is Esc f and expects 30 + 3 = 33.
        keys.push_back({std::string("Alt-") + c, std::string("\x1b") + c, ext(firstScan[r] + i)});
        // Count first, then the character: one byte holding the letter's place in the alphabet.
        // Ctrl-m is thus the byte 13 that Enter also sends, and both expect character 13.
        keys.push_back({std::string("Ctrl-") + c, std::string(1, static_cast<char>(c - 'a' + 1)), chr(c - 'a' + 1)});
      }
    }
    // Keyboard order again, with 0 after 9, so the index gives the code directly: 1 is 120, 0 is
    // 129, - is 130 and = is 131.
    const std::string digits = "1234567890-=";
    for (std::size_t i = 0; i < digits.size(); ++i) {
      keys.push_back(
          {std::string("Alt-") + digits[i], std::string("\x1b") + digits[i], ext(120 + static_cast<int>(i))});
    }
    // The byte is zero, so the string is built with a length of one; a literal would give an empty
    // string. The expected key is scan code 3, as in xtermKeys.
    keys.push_back({"Ctrl-2", std::string(1, '\0'), ext(3)});
    // The symbols keep the low five bits of their character: backslash is 0x5c and gives 0x1c, or
    // 28. The 6 and minus keys count as ^ and _, which give 30 and 31.
    keys.push_back({"Ctrl-backslash", "\x1c", chr(28)});
    keys.push_back({"Ctrl-]", "\x1d", chr(29)});
    keys.push_back({"Ctrl-6", "\x1e", chr(30)});
    keys.push_back({"Ctrl-minus", "\x1f", chr(31)});
    // The UTF-8 form of U+00E9, expected as its code page 437 code.
    keys.push_back({"e acute", "\xc3\xa9", chr(130)});
    return keys;
  }();
  // What xterm-like terminals share in both keypad modes.
  const std::vector<Sent> common = join(xtermFunctionKeys(), {
                                                                 {"PgUp", "\x1b[5~", ext(73)},
                                                                 {"PgDn", "\x1b[6~", ext(81)},
                                                                 {"Ctrl-PgUp", "\x1b[5;5~", ext(132)},
                                                                 {"Ctrl-PgDn", "\x1b[6;5~", ext(118)},
                                                                 {"Ctrl-Left", "\x1b[1;5D", ext(115)},
                                                                 {"Ctrl-Right", "\x1b[1;5C", ext(116)},
                                                                 {"Ctrl-Home", "\x1b[1;5H", ext(119)},
                                                                 {"Shift-Tab", "\x1b[Z", ext(15)},
                                                                 {"Backspace", "\x7f", chr(8)},
                                                                 {"Enter", "\r", chr(13)},
                                                                 {"Tab", "\t", chr(9)},
                                                                 {"Alt-a",
                                                                  "\x1b"
                                                                  "a",
                                                                  ext(30)},
                                                                 {"Alt-0",
                                                                  "\x1b"
                                                                  "0",
                                                                  ext(129)},
                                                                 {"Ctrl-C", "\x03", chr(3)},
                                                                 {"Alt-Up, no PC code", "\x1b[1;3A", {}},
                                                                 {"Ctrl-Up, no PC code", "\x1b[1;5A", {}},
                                                             });
  // The cursor block with the cursor keys in normal and in application mode.
  const std::vector<Sent> cursorNormal = {
      {"Up", "\x1b[A", ext(72)},   {"Down", "\x1b[B", ext(80)}, {"Right", "\x1b[C", ext(77)},
      {"Left", "\x1b[D", ext(75)}, {"Home", "\x1b[H", ext(71)}, {"End", "\x1b[F", ext(79)},
      {"Ins", "\x1b[2~", ext(82)}, {"Del", "\x1b[3~", ext(83)}, {"Ctrl-End", "\x1b[1;5F", ext(117)}};
  // Application mode changes Esc [ to Esc O for the four arrows, Home and End when unmodified.
  // Ins, Del and Ctrl-End keep the form they have in cursorNormal.
  const std::vector<Sent> cursorApplication = {
      {"Up", "\x1bOA", ext(72)},   {"Down", "\x1bOB", ext(80)}, {"Right", "\x1bOC", ext(77)},
      {"Left", "\x1bOD", ext(75)}, {"Home", "\x1bOH", ext(71)}, {"End", "\x1bOF", ext(79)},
      {"Ins", "\x1b[2~", ext(82)}, {"Del", "\x1b[3~", ext(83)}, {"Ctrl-End", "\x1b[1;5F", ext(117)}};
  // The keypad's Enter and operators in application mode, Num Lock aside.
  const std::vector<Sent> keypadApplication = {{"keypad Enter", "\x1bOM", chr(13)},
                                               {"keypad +", "\x1bOk", chr('+')},
                                               {"keypad -", "\x1bOm", chr('-')},
                                               {"keypad *", "\x1bOj", chr('*')},
                                               {"keypad /", "\x1bOo", chr('/')}};

  // st, with the keypad numeric, sends the editing keys as editing commands.
  const std::vector<Sent> stNumeric = {
      {"Ins", "\x1b[4h", ext(82)},       {"Shift-Ins", "\x1b[4l", ext(82)},  {"Del", "\x1b[P", ext(83)},
      {"Shift-Del", "\x1b[2K", ext(83)}, {"Ctrl-End", "\x1b[J", ext(117)},   {"Shift-End", "\x1b[K", ext(79)},
      {"Home", "\x1b[H", ext(71)},       {"Shift-Home", "\x1b[2J", ext(71)}, {"End", "\x1b[4~", ext(79)},
      {"Up", "\x1b[A", ext(72)},         {"Left", "\x1b[D", ext(75)},        {"Ctrl-Ins, no PC code", "\x1b[L", {}},
      {"keypad Enter", "\r", chr(13)},   {"keypad 8", "8", chr('8')}};
  // In st the keypad mode changes the bytes of Ins, Del and Home but not of End, and the expected
  // codes stay the same. Shift gives the plain key's code; Ctrl-Ins and Ctrl-Del have none and
  // expect an empty Key.
  const std::vector<Sent> stApplication = {{"Ins", "\x1b[2~", ext(82)},
                                           {"Shift-Ins", "\x1b[2;2~", ext(82)},
                                           {"Del", "\x1b[3~", ext(83)},
                                           {"Shift-Del", "\x1b[3;2~", ext(83)},
                                           {"Ctrl-End", "\x1b[1;5F", ext(117)},
                                           {"Shift-End", "\x1b[1;2F", ext(79)},
                                           {"Home", "\x1b[1~", ext(71)},
                                           {"Shift-Home", "\x1b[1;2H", ext(71)},
                                           {"End", "\x1b[4~", ext(79)},
                                           {"Ctrl-Del, no PC code", "\x1b[3;5~", {}},
                                           {"Ctrl-Ins, no PC code", "\x1b[2;5~", {}}};

  // rxvt-unicode: its own function-key and modifier forms, and Alt as Esc
  // before the key's sequence.
  std::vector<Sent> rxvt = {{"F1", "\x1b[11~", ext(59)},
                            {"F4", "\x1b[14~", ext(62)},
                            {"F5", "\x1b[15~", ext(63)},
                            {"F10", "\x1b[21~", ext(68)},
                            {"F11", "\x1b[23~", ext(133)},
                            {"F12", "\x1b[24~", ext(134)},
                            {"Shift-F3", "\x1b[25~", ext(86)},
                            {"Shift-F10", "\x1b[34~", ext(93)},
                            {"Ctrl-F1", "\x1b[11^", ext(94)},
                            {"Ctrl-F10", "\x1b[21^", ext(103)},
                            {"Ctrl-F12", "\x1b[24^", ext(138)},
                            {"Shift-F12", "\x1b[24$", ext(136)},
                            {"Home", "\x1b[7~", ext(71)},
                            {"End", "\x1b[8~", ext(79)},
                            {"Ctrl-Home", "\x1b[7^", ext(119)},
                            {"Ctrl-End", "\x1b[8^", ext(117)},
                            {"Shift-Home", "\x1b[7$", ext(71)},
                            {"Ctrl-PgDn", "\x1b[6^", ext(118)},
                            {"Ctrl-PgUp", "\x1b[5^", ext(132)},
                            {"Ins", "\x1b[2~", ext(82)},
                            {"Del", "\x1b[3~", ext(83)},
                            {"Up", "\x1b[A", ext(72)},
                            {"Shift-Up", "\x1b[a", ext(72)},
                            {"Ctrl-Left", "\x1bOd", ext(115)},
                            {"Ctrl-Right", "\x1bOc", ext(116)},
                            {"Ctrl-Up, no PC code", "\x1bOa", {}},
                            {"Shift-Tab", "\x1b[Z", ext(15)},
                            {"Backspace", "\x7f", chr(8)},
                            {"Alt-x", "\x1bx", ext(45)},
                            {"Alt-Up, no PC code", "\x1b\x1b[A", {}},
                            {"Alt-Left, no PC code", "\x1b\x1b[D", {}},
                            {"Alt-Home, no PC code", "\x1b\x1b[7~", {}},
                            {"Alt-Ctrl-F1", "\x1b\x1b[11^", ext(104)},
                            {"Alt-Shift-F12", "\x1b\x1b[24$", ext(140)}};
  // Adds Alt with each function key as an extra Esc before the plain form: Alt-F1 is Esc Esc [11~
  // and expects 104. The entries above with a second modifier expect the Alt code as well, 104 for
  // Alt-Ctrl-F1 and 140 for Alt-Shift-F12, so Alt takes precedence.
  for (int n = 1; n <= 12; ++n) {
    const int number[12] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
    rxvt.push_back({"Alt-F" + std::to_string(n), "\x1b\x1b[" + std::to_string(number[n - 1]) + "~",
                    ext(n <= 10 ? 103 + n : 128 + n)});
  }
  // Added to the rxvt list, not put in place of part of it, so the application entry holds both
  // forms of Up, Esc [A and Esc OA, each expecting 72.
  const std::vector<Sent> rxvtApplication = {{"Up", "\x1bOA", ext(72)}, {"Alt-Up, no PC code", "\x1b\x1bOA", {}}};

  // The Linux console keeps its keypad numeric (the backend leaves it so).
  std::vector<Sent> linuxConsole = {
      {"F1", "\x1b[[A", ext(59)},     {"F5", "\x1b[[E", ext(63)},        {"F6", "\x1b[17~", ext(64)},
      {"F12", "\x1b[24~", ext(134)},  {"Shift-F3", "\x1b[25~", ext(86)}, {"Home", "\x1b[1~", ext(71)},
      {"End", "\x1b[4~", ext(79)},    {"Ins", "\x1b[2~", ext(82)},       {"Del", "\x1b[3~", ext(83)},
      {"PgUp", "\x1b[5~", ext(73)},   {"PgDn", "\x1b[6~", ext(81)},      {"Up", "\x1b[A", ext(72)},
      {"Alt-x", "\x1bx", ext(45)},    {"Backspace", "\x7f", chr(8)},     {"keypad 8", "8", chr('8')},
      {"keypad Enter", "\r", chr(13)}};

  // Kitty and VTE as they send keys to a program that asks for nothing more.
  const std::vector<Sent> vte = {{"keypad 5 without Num Lock, no PC code", "\x1b[E", {}}};

  std::vector<TerminalKeys> out;
  // Puts the entries common to all terminals at the end of a list. The list comes in by value and
  // is moved on into join, which saves a second copy.
  auto withAlike = [&](std::vector<Sent> keys) { return join(std::move(keys), alike); };
  out.push_back({"xterm", false, withAlike(join(common, cursorNormal))});
  // The keypad's own sequences go with the application entries alone; in numeric mode the keypad
  // sends plain characters, as the "keypad 8" entry of stNumeric shows.
  out.push_back({"xterm", true, withAlike(join(join(common, cursorApplication), keypadApplication))});
  out.push_back({"st", false, withAlike(join(common, stNumeric))});
  out.push_back({"st", true, withAlike(join(join(common, stApplication), keypadApplication))});
  out.push_back({"alacritty", false, withAlike(join(common, cursorNormal))});
  out.push_back({"alacritty", true, withAlike(join(join(common, cursorApplication), keypadApplication))});
  out.push_back({"kitty", false, withAlike(join(common, cursorNormal))});
  out.push_back({"kitty", true, withAlike(join(join(common, cursorApplication), keypadApplication))});
  out.push_back({"VTE", false, withAlike(join(join(common, cursorNormal), vte))});
  out.push_back({"VTE", true, withAlike(join(join(common, cursorApplication), keypadApplication))});
  // Leaves out common, whose function keys and modifiers have the xterm form: F1 is Esc [11~ here
  // and Esc OP there.
  out.push_back({"rxvt-unicode", false, withAlike(rxvt)});
  out.push_back({"rxvt-unicode", true, withAlike(join(join(rxvt, rxvtApplication), keypadApplication))});
  out.push_back({"the Linux console", false, withAlike(linuxConsole)});
  return out;
}

std::vector<SentKeypad> keypadKeys() {
  VirtualTerminal vt;
  // Has to precede the first key, since each helper call records the bytes at once. In numeric
  // mode libvterm would send a plain 8 for keypad 8, the same as the digit row.
  vt.feed("\x1b=");  // application keypad, as the backend asks for it
  std::vector<SentKeypad> table;
  // Presses the key without modifiers and stores one byte form with three expected results, in the
  // order of the fields: Num Lock not yet set, on, off.
  auto key = [&](std::string name, VTermKey k, std::optional<Key> unset, Key on, Key off) {
    table.push_back({name, vt.key(k, 0), unset, on, off});
  };
  // The digits and '.': the cursor keys printed on them with Num Lock off.
  const int marked[10] = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73};  // 5: the centre key
  // The array is indexed by the digit. Keypad 7 types '7' until Num Lock is set and while it is
  // on, and is Home, 71, with it off; keypad 0 becomes Ins, 82.
  for (int d = 0; d <= 9; ++d) {
    // Counts on libvterm's keypad digits being consecutive enumerators, from 0 to 9.
    key("keypad " + std::to_string(d), static_cast<VTermKey>(VTERM_KEY_KP_0 + d), chr('0' + d), chr('0' + d),
        ext(marked[d]));
  }
  key("keypad .", VTERM_KEY_KP_PERIOD, chr('.'), chr('.'), ext(83));
  // The others type the same either way.
  key("keypad +", VTERM_KEY_KP_PLUS, chr('+'), chr('+'), chr('+'));
  key("keypad -", VTERM_KEY_KP_MINUS, chr('-'), chr('-'), chr('-'));
  key("keypad *", VTERM_KEY_KP_MULT, chr('*'), chr('*'), chr('*'));
  key("keypad /", VTERM_KEY_KP_DIVIDE, chr('/'), chr('/'), chr('/'));
  key("keypad Enter", VTERM_KEY_KP_ENTER, chr(13), chr(13), chr(13));
  key("keypad =", VTERM_KEY_KP_EQUAL, chr('='), chr('='), chr('='));
  // The one key in this group that does not type its own sign: it expects '+' in all three states.
  key("keypad comma, where the PC has +", VTERM_KEY_KP_COMMA, chr('+'), chr('+'), chr('+'));
  // After Esc O the digit is the modifier, 2 for Shift and 5 for Ctrl, and the letter is the key,
  // p for 0 up to y for 9. Ctrl-keypad 7 is therefore 5w: '7' with Num Lock on, and with it off
  // Ctrl-Home, 119, because 7 carries Home. The Begin forms expect nothing while Num Lock is
  // unset, since there is then no state to choose between '5' and the centre key.
  const std::vector<SentKeypad> written = {
      // xterm's modified keypad keys: Shift turns Num Lock round, Ctrl stays on the cursor key.
      {"Shift-keypad 8", "\x1bO2x", chr('8'), ext(72), chr('8')},
      {"Shift-keypad 0", "\x1bO2p", chr('0'), ext(82), chr('0')},
      {"Ctrl-keypad 7", "\x1bO5w", chr('7'), chr('7'), ext(119)},
      // Keypad 5 as the centre key, sent with the keyboard's own Num Lock off.
      {"Begin", "\x1b[E", std::nullopt, chr('5'), ext(76)},
      {"Begin (application cursor)", "\x1bOE", std::nullopt, chr('5'), ext(76)},
      {"Shift-Begin", "\x1b[1;2E", std::nullopt, ext(76), chr('5')},
      {"Linux console Begin", "\x1b[G", std::nullopt, chr('5'), ext(76)},
  };
  table.insert(table.end(), written.begin(), written.end());
  return table;
}

}  // namespace terminal_testing
