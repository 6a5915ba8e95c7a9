// Browser keyboard events as the PC keyboard reports them. A key press comes
// as the event's code (the key's place, "KeyA", "ArrowUp") and key (what it
// types in the player's layout, "a", "Enter"), with the modifiers held.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"

namespace console::platform::web {

// Modifier bits as the page passes them.
inline constexpr int shiftHeld = 1;
inline constexpr int ctrlHeld = 2;
inline constexpr int altHeld = 4;
inline constexpr int metaHeld = 8;
inline constexpr int capsLockOn = 16;  // the browser's own Caps Lock
inline constexpr int altGraphHeld = 32;

// The PC key for a press, if it is one; lockState is the console's shift-state
// byte, whose Num Lock governs the keypad and whose Caps Lock (not the
// browser's) decides the case of letters.
std::optional<Key> pcKeyForBrowserKey(std::string_view code, std::string_view key, int modifiers,
                                      std::uint8_t lockState);

// Text typed where no key event says what it was (a phone's on-screen
// keyboard), as code page 437 characters.
std::vector<Key> pcKeysForTypedText(std::string_view utf8);

}  // namespace console::platform::web
