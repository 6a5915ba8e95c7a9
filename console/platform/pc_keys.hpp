// The PC keyboard's table of keys, shared by the three decoders (the
// terminal's sequences, the window's and the browser's key events): the named
// keys with their scan codes by modifiers, letters' and digits' scan codes.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/platform.hpp"

namespace console::platform {

inline Key extendedKey(int scan) { return Key{0, static_cast<std::uint8_t>(scan)}; }

// Keys a terminal names by sequence and a desktop by key code; each maps to PC
// scan codes by modifiers.
enum class NamedKey {
  up,
  down,
  left,
  right,
  home,
  end,
  pageUp,
  pageDown,
  insert,
  del,
  f1,
  f2,
  f3,
  f4,
  f5,
  f6,
  f7,
  f8,
  f9,
  f10,
  f11,
  f12
};

// Modifier bits as xterm numbers them (its parameter minus one).
inline constexpr int modShift = 1;
inline constexpr int modAlt = 2;
inline constexpr int modCtrl = 4;
inline constexpr int modMeta = 8;  // counted as Alt

inline int modifierBits(bool shift, bool ctrl, bool alt) {
  return (shift ? modShift : 0) | (ctrl ? modCtrl : 0) | (alt ? modAlt : 0);
}

// The PC key for a named key with modifiers, or nothing when the PC has no such key.
std::optional<Key> pcKeyFor(NamedKey key, int modifiers);
// F1-F12 (n 1-12) as a named key.
NamedKey functionKeyNamed(int n);
// The cursor key printed on a keypad digit or '.', nothing for 5 (the centre key) and the others.
std::optional<NamedKey> keypadCursorKey(char key);
// The scan code of the keypad's centre key with Num Lock off: no key of the console's table.
inline constexpr std::uint8_t keypadCentreScan = scan::keypadCentre;

// The scan code of a letter key (either case) or a digit, minus or equals key
// with Alt, 0 when there is none.
std::uint8_t altScanCode(char32_t c);
// The PC scan code of a letter key, either case: its place on the three letter rows.
int letterScan(char letter);

}  // namespace console::platform
