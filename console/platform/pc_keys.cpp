/*
 * Turns characters and named keys with modifier bits into PC scan codes, by pure functions that
 * share only constant tables. Letters are found by their place on a keyboard row, digits and
 * function keys by counting on from a base code, cursor keys by a switch for each modifier case. A
 * result of 0 or nullopt means that there is no such key.
 */
#include "platform/pc_keys.hpp"

namespace console::platform {

namespace {

// The three letter rows and the scan code at each row's start.
constexpr char letterRows[3][11] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr std::uint8_t rowStart[3] = {16, 30, 44};

}  // namespace

// Codes run on along a row, so the result is the row's start plus the letter's place: 'D' becomes
// 'd', third on the second row, and gives 30 + 2 = 32.
int letterScan(char letter) {
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  for (int r = 0; r < 3; ++r) {
    for (int i = 0; letterRows[r][i] != '\0'; ++i) {
      if (letterRows[r][i] == letter) return rowStart[r] + i;
    }
  }
  return 0;
}

std::uint8_t altScanCode(char32_t c) {
  // The range is checked on the whole char32_t before narrowing; otherwise a character beyond
  // ASCII could pass for a letter.
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
    return static_cast<std::uint8_t>(letterScan(static_cast<char>(c)));
  if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(scan::alt1 + (c - '1'));
  // '0' comes before '1' in character order, so it cannot be counted on from alt1.
  if (c == '0') return scan::alt0;
  if (c == '-') return scan::altMinus;
  if (c == '=') return scan::altEquals;
  return 0;
}

// n must be 1 to 12, and f1 to f12 must stay in sequence in NamedKey.
NamedKey functionKeyNamed(int n) { return static_cast<NamedKey>(static_cast<int>(NamedKey::f1) + n - 1); }

std::optional<Key> pcKeyFor(NamedKey key, int modifiers) {
  const bool alt = modifiers & modAlt, ctrl = modifiers & modCtrl, shift = modifiers & modShift;
  // This test holds only while the function keys stand last in NamedKey.
  if (key >= NamedKey::f1) {
    const int n = static_cast<int>(key) - static_cast<int>(NamedKey::f1) + 1;  // 1-12
    // The PC looks at Alt first, then Ctrl, then Shift.
    if (n <= 10) {
      // Ctrl+Shift+F3 takes ctrlF1 as its base and adds 2; Shift is ignored.
      const int base = alt ? scan::altF1 : ctrl ? scan::ctrlF1 : shift ? scan::shiftF1 : scan::f1;
      return extendedKey(base + n - 1);
    }
    const int base = alt ? scan::altF11 : ctrl ? scan::ctrlF11 : shift ? scan::shiftF11 : scan::f11;
    return extendedKey(base + n - 11);
  }
  // Alt with the cursor keys, and Ctrl with Up, Down, Ins and Del, have codes
  // outside the keyboard's table, so the PC drops them; Shift leaves them as they are.
  if (alt) return std::nullopt;
  if (ctrl) {
    switch (key) {
      case NamedKey::left: return extendedKey(scan::ctrlLeft);
      case NamedKey::right: return extendedKey(scan::ctrlRight);
      case NamedKey::end: return extendedKey(scan::ctrlEnd);
      case NamedKey::pageDown: return extendedKey(scan::ctrlPageDown);
      case NamedKey::home: return extendedKey(scan::ctrlHome);
      case NamedKey::pageUp: return extendedKey(scan::ctrlPageUp);
      default: return std::nullopt;
    }
  }
  switch (key) {
    case NamedKey::home: return extendedKey(scan::home);
    case NamedKey::up: return extendedKey(scan::up);
    case NamedKey::pageUp: return extendedKey(scan::pageUp);
    case NamedKey::left: return extendedKey(scan::left);
    case NamedKey::right: return extendedKey(scan::right);
    case NamedKey::end: return extendedKey(scan::end);
    case NamedKey::down: return extendedKey(scan::down);
    case NamedKey::pageDown: return extendedKey(scan::pageDown);
    case NamedKey::insert: return extendedKey(scan::insert);
    case NamedKey::del: return extendedKey(scan::del);
    default: return std::nullopt;
  }
}

std::optional<NamedKey> keypadCursorKey(char key) {
  switch (key) {
    case '0': return NamedKey::insert;
    case '1': return NamedKey::end;
    case '2': return NamedKey::down;
    case '3': return NamedKey::pageDown;
    case '4': return NamedKey::left;
    case '6': return NamedKey::right;
    case '7': return NamedKey::home;
    case '8': return NamedKey::up;
    case '9': return NamedKey::pageUp;
    case '.': return NamedKey::del;
    default: return std::nullopt;
  }
}

}  // namespace console::platform
