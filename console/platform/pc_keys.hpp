// The PC keyboard's codes that the window and the browser build from a
// desktop's key events: lock bits, letters' scan codes, Ctrl with the cursor
// keys and the function keys with their shifts.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/platform.hpp"

namespace console::platform {

// In the keyboard's shift-state byte.
inline constexpr std::uint8_t numLockBit = 0x20;
inline constexpr std::uint8_t capsLockBit = 0x40;

inline Key extendedKey(int scan) { return Key{0, static_cast<std::uint8_t>(scan)}; }

// The PC scan code of a letter key, either case: its place on the three letter rows.
inline int letterScan(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  static constexpr const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static constexpr int firstScan[] = {16, 30, 44};
  for (int r = 0; r < 3; ++r) {
    if (letter == '\0') break;
    if (const char* at = std::strchr(rows[r], letter)) return firstScan[r] + static_cast<int>(at - rows[r]);
  }
  return 0;
}

// Ctrl with a cursor key of this scan code; the ones the PC has no code for are dropped.
inline std::optional<Key> ctrlCursorKey(int scan) {
  switch (scan) {
    case 75: return extendedKey(115);
    case 77: return extendedKey(116);
    case 79: return extendedKey(117);
    case 81: return extendedKey(118);
    case 71: return extendedKey(119);
    case 73: return extendedKey(132);
    default: return std::nullopt;
  }
}

// F1-F12 (n 1-12), with the strongest of Alt, Ctrl and Shift held.
inline Key functionKey(int n, bool shift, bool ctrl, bool alt) {
  if (n <= 10) return extendedKey((alt ? 104 : ctrl ? 94 : shift ? 84 : 59) + n - 1);
  const int f12 = n - 11;  // 0 for F11, 1 for F12
  if (alt) return extendedKey(139 + f12);
  if (ctrl) return extendedKey(137 + f12);
  if (shift) return extendedKey(135 + f12);
  return extendedKey(133 + f12);
}

}  // namespace console::platform
