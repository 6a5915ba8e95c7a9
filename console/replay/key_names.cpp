/*
 * Names a key from its two bytes: a nonzero character decides alone, and only with character 0
 * does the scan code count, as for function and arrow keys.
 */
#include "replay/key_names.hpp"

#include "console/console.hpp"

namespace console::platform::replay {

namespace {

std::string extendedName(int scan) {
  static constexpr const char* letterRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  // The scan code of each row's first letter; the others follow in keyboard order, so 18 is Alt-E.
  static constexpr int firstLetter[] = {16, 30, 44};
  for (int r = 0; r < 3; ++r) {
    const int n = static_cast<int>(std::char_traits<char>::length(letterRows[r]));
    if (scan >= firstLetter[r] && scan < firstLetter[r] + n)
      return std::string("Alt-") + letterRows[r][scan - firstLetter[r]];
  }
  const auto f = [](const char* shift, int n) { return std::string(shift) + "F" + std::to_string(n); };
  if (scan >= 59 && scan <= 68) return f("", scan - 58);
  if (scan >= 84 && scan <= 93) return f("Shift-", scan - 83);
  if (scan >= 94 && scan <= 103) return f("Ctrl-", scan - 93);
  if (scan >= 104 && scan <= 113) return f("Alt-", scan - 103);
  // The digit row ends in 0: 120 gives Alt-1, and 129 gives 10 % 10, Alt-0.
  if (scan >= 120 && scan <= 129) return "Alt-" + std::to_string((scan - 119) % 10);
  if (scan >= 133 && scan <= 140) {
    static constexpr const char* shifts[] = {"", "Shift-", "Ctrl-", "Alt-"};
    // F11 and F12 come in pairs, one pair for each shift: 136 is 3 past 133, so Shift- and F12.
    return f(shifts[(scan - 133) / 2], 11 + (scan - 133) % 2);
  }
  switch (scan) {
    case 0: return "Ctrl-Break";
    case 3: return "Ctrl-2";
    case 15: return "Shift-Tab";
    case 71: return "Home";
    case 72: return "Up";
    case 73: return "PgUp";
    case 75: return "Left";
    case 77: return "Right";
    case 79: return "End";
    case 80: return "Down";
    case 81: return "PgDn";
    case 82: return "Ins";
    case 83: return "Del";
    case 114: return "Ctrl-PrtSc";
    case 115: return "Ctrl-Left";
    case 116: return "Ctrl-Right";
    case 117: return "Ctrl-End";
    case 118: return "Ctrl-PgDn";
    case 119: return "Ctrl-Home";
    case 130: return "Alt--";
    case 131: return "Alt-=";
    case 132: return "Ctrl-PgUp";
    default: return "scan code " + std::to_string(scan);
  }
}

}  // namespace

std::string keyName(const Key& key) {
  const int c = key.character;
  if (c == 0) return extendedName(key.scan);
  switch (c) {
    case 8: return "Backspace";
    case 9: return "Tab";
    case 13: return "Enter";
    case 27: return "Esc";
    case 32: return "Space";
    case 127: return "Ctrl-Backspace";
    default: break;
  }
  // Backspace, Tab and Enter were taken above, so they don't come out as Ctrl-H, Ctrl-I and
  // Ctrl-M; 3 gives Ctrl-C.
  if (c < 27) return std::string("Ctrl-") + static_cast<char>('A' + c - 1);
  if (c < 32) {
    static constexpr const char* rest[] = {"Ctrl-\\", "Ctrl-]", "Ctrl-6", "Ctrl--"};
    // Only 28 to 31 get here, since 27 returned as Esc.
    return rest[c - 28];
  }
  // What is left is a printed character of code page 437, given as UTF-8.
  return utf8FromCp437(std::string(1, static_cast<char>(c)));
}

}  // namespace console::platform::replay
