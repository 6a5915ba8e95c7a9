// The console's plain types that the platform layer shares with games: the
// screen's modes and cells, the PC keyboard's scan codes and lock-key bits.
#pragma once

#include <cstdint>

namespace console {

enum class ScreenMode { text, graphics };

struct ScreenCell {
  std::uint8_t code = 32;
  std::uint8_t attribute = 7;
  bool operator==(const ScreenCell&) const = default;
};

// The PC keyboard's scan codes by name: the second character of an extended
// KeyString, and what every backend reports for the key.
namespace scan {
inline constexpr std::uint8_t esc = 1;
inline constexpr std::uint8_t backspace = 14;
inline constexpr std::uint8_t tab = 15;  // Shift-Tab is the extended key
inline constexpr std::uint8_t enter = 28;
inline constexpr std::uint8_t f1 = 59;  // F1-F10: 59-68
inline constexpr std::uint8_t f10 = 68;
inline constexpr std::uint8_t shiftF1 = 84;  // Shift-F1 to Shift-F10: 84-93
inline constexpr std::uint8_t ctrlF1 = 94;   // Ctrl-F1 to Ctrl-F10: 94-103
inline constexpr std::uint8_t altF1 = 104;   // Alt-F1 to Alt-F10: 104-113
inline constexpr std::uint8_t home = 71;
inline constexpr std::uint8_t up = 72;
inline constexpr std::uint8_t pageUp = 73;
inline constexpr std::uint8_t keypadMinus = 74;
inline constexpr std::uint8_t left = 75;
inline constexpr std::uint8_t keypadCentre = 76;  // keypad 5 with Num Lock off: no key of the table
inline constexpr std::uint8_t right = 77;
inline constexpr std::uint8_t keypadPlus = 78;
inline constexpr std::uint8_t end = 79;
inline constexpr std::uint8_t down = 80;
inline constexpr std::uint8_t pageDown = 81;
inline constexpr std::uint8_t insert = 82;
inline constexpr std::uint8_t del = 83;
inline constexpr std::uint8_t ctrlPrintScreen = 114;
inline constexpr std::uint8_t ctrlLeft = 115;
inline constexpr std::uint8_t ctrlRight = 116;
inline constexpr std::uint8_t ctrlEnd = 117;
inline constexpr std::uint8_t ctrlPageDown = 118;
inline constexpr std::uint8_t ctrlHome = 119;
inline constexpr std::uint8_t alt1 = 120;  // Alt-1 to Alt-9: 120-128
inline constexpr std::uint8_t alt0 = 129;
inline constexpr std::uint8_t altMinus = 130;
inline constexpr std::uint8_t altEquals = 131;
inline constexpr std::uint8_t ctrlPageUp = 132;
inline constexpr std::uint8_t f11 = 133;  // then Shift, Ctrl and Alt with F11 and F12: 135-140
inline constexpr std::uint8_t f12 = 134;
inline constexpr std::uint8_t shiftF11 = 135;
inline constexpr std::uint8_t ctrlF11 = 137;
inline constexpr std::uint8_t altF11 = 139;
}  // namespace scan

// The lock keys' bits in the keyboard's shift-state byte (setLockKeys).
namespace lockKey {
inline constexpr std::uint8_t scrollLock = 0x10;
inline constexpr std::uint8_t numLock = 0x20;
inline constexpr std::uint8_t capsLock = 0x40;
}  // namespace lockKey

}  // namespace console
