// Browser key events as PC keys: the extended keys of the PC's table with
// their scan codes, control keys, Alt and Ctrl letters, the console's locks.
#include "platform/web/browser_keys.hpp"

#include <gtest/gtest.h>

#include "support/case_names.hpp"

namespace console::platform::web {
namespace {

constexpr int shift = shiftHeld;
constexpr int ctrl = ctrlHeld;
constexpr int alt = altHeld;
constexpr std::uint8_t noLocks = 0;
constexpr std::uint8_t numLock = 0x20;
constexpr std::uint8_t capsLock = 0x40;

struct Case {
  const char* code;
  const char* key;
  int modifiers;
  std::uint8_t locks;
  int character;  // -1: no PC key
  int scan;
};

class BrowserKeys : public ::testing::TestWithParam<Case> {};

TEST_P(BrowserKeys, GiveThePcKey) {
  const Case& c = GetParam();
  const auto key = pcKeyForBrowserKey(c.code, c.key, c.modifiers, c.locks);
  if (c.character < 0) {
    EXPECT_FALSE(key.has_value()) << c.code << " " << c.key;
    return;
  }
  ASSERT_TRUE(key.has_value()) << c.code << " " << c.key;
  EXPECT_EQ(key->character, c.character) << c.code << " " << c.key << " " << c.modifiers;
  EXPECT_EQ(key->scan, c.scan) << c.code << " " << c.key << " " << c.modifiers;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrowserKeys,
    ::testing::Values(
        // Function keys and their Shift, Ctrl and Alt forms.
        Case{"F1", "F1", 0, noLocks, 0, 59}, Case{"F10", "F10", 0, noLocks, 0, 68},
        Case{"F1", "F1", shift, noLocks, 0, 84}, Case{"F10", "F10", ctrl, noLocks, 0, 103},
        Case{"F3", "F3", alt, noLocks, 0, 106}, Case{"F11", "F11", 0, noLocks, 0, 133},
        Case{"F12", "F12", 0, noLocks, 0, 134}, Case{"F11", "F11", shift, noLocks, 0, 135},
        Case{"F12", "F12", shift, noLocks, 0, 136}, Case{"F11", "F11", ctrl, noLocks, 0, 137},
        Case{"F12", "F12", alt, noLocks, 0, 140}, Case{"F5", "F5", 0, noLocks, 0, 63},
        // The cursor block and its Ctrl forms.
        Case{"Home", "Home", 0, noLocks, 0, 71}, Case{"ArrowUp", "ArrowUp", 0, noLocks, 0, 72},
        Case{"PageUp", "PageUp", 0, noLocks, 0, 73}, Case{"ArrowLeft", "ArrowLeft", 0, noLocks, 0, 75},
        Case{"ArrowRight", "ArrowRight", 0, noLocks, 0, 77}, Case{"End", "End", 0, noLocks, 0, 79},
        Case{"ArrowDown", "ArrowDown", 0, noLocks, 0, 80}, Case{"PageDown", "PageDown", 0, noLocks, 0, 81},
        Case{"Insert", "Insert", 0, noLocks, 0, 82}, Case{"Delete", "Delete", 0, noLocks, 0, 83},
        Case{"ArrowLeft", "ArrowLeft", ctrl, noLocks, 0, 115}, Case{"ArrowRight", "ArrowRight", ctrl, noLocks, 0, 116},
        Case{"End", "End", ctrl, noLocks, 0, 117}, Case{"PageDown", "PageDown", ctrl, noLocks, 0, 118},
        Case{"Home", "Home", ctrl, noLocks, 0, 119}, Case{"PageUp", "PageUp", ctrl, noLocks, 0, 132},
        Case{"ArrowUp", "ArrowUp", ctrl, noLocks, -1, 0},
        // Alt comes first, as on the PC: Ctrl-Alt with a cursor key has no code.
        Case{"ArrowLeft", "ArrowLeft", ctrl | alt, noLocks, -1, 0}, Case{"Home", "Home", ctrl | alt, noLocks, -1, 0},
        // Keys with characters of their own.
        Case{"Enter", "Enter", 0, noLocks, 13, 28}, Case{"NumpadEnter", "Enter", 0, noLocks, 13, 28},
        Case{"Escape", "Escape", 0, noLocks, 27, 1}, Case{"Backspace", "Backspace", 0, noLocks, 8, 14},
        Case{"Tab", "Tab", 0, noLocks, 9, 15}, Case{"Tab", "Tab", shift, noLocks, 0, 15},
        Case{"Space", " ", 0, noLocks, ' ', 0},
        // Ctrl and Alt with letters, digits and the rest.
        Case{"KeyC", "c", ctrl, noLocks, 3, 46}, Case{"KeyA", "a", ctrl, noLocks, 1, 30},
        Case{"KeyZ", "z", ctrl, noLocks, 26, 44}, Case{"KeyQ", "q", alt, noLocks, 0, 16},
        Case{"KeyP", "p", alt, noLocks, 0, 25}, Case{"KeyL", "l", alt, noLocks, 0, 38},
        Case{"KeyM", "m", alt, noLocks, 0, 50}, Case{"Digit1", "1", alt, noLocks, 0, 120},
        Case{"Digit0", "0", alt, noLocks, 0, 129}, Case{"Minus", "-", alt, noLocks, 0, 130},
        Case{"Equal", "=", alt, noLocks, 0, 131}, Case{"Digit2", "2", ctrl, noLocks, 0, 3},
        Case{"Backslash", "\\", ctrl, noLocks, 28, 43}, Case{"BracketRight", "]", ctrl, noLocks, 29, 27},
        Case{"Pause", "Pause", ctrl, noLocks, 0, 0}, Case{"Pause", "Pause", 0, noLocks, -1, 0},
        // AltGr types its character; the system key is the system's.
        Case{"KeyQ", "@", ctrl | alt | altGraphHeld, noLocks, '@', 0}, Case{"KeyC", "c", metaHeld, noLocks, -1, 0},
        // Letters follow the console's Caps Lock, not the browser's.
        Case{"KeyA", "a", 0, noLocks, 'a', 0}, Case{"KeyA", "A", shift, noLocks, 'A', 0},
        Case{"KeyA", "a", 0, capsLock, 'A', 0}, Case{"KeyA", "A", capsLockOn, noLocks, 'a', 0},
        Case{"KeyA", "A", capsLockOn, capsLock, 'A', 0}, Case{"Digit7", "7", 0, capsLock, '7', 0},
        // Characters of the layout, as code page 437.
        Case{"Semicolon", "\xC3\xB6", 0, noLocks, 148, 0}, Case{"Digit3", "\xE2\x82\xAC", 0, noLocks, -1, 0},
        // The keypad: digits with the console's Num Lock on (Shift turns it round), keys without.
        Case{"Numpad7", "7", 0, numLock, '7', 71}, Case{"Numpad7", "Home", 0, noLocks, 0, 71},
        Case{"Numpad8", "8", shift, numLock, 0, 72}, Case{"NumpadDecimal", ".", 0, numLock, '.', 83},
        Case{"Numpad5", "Clear", 0, noLocks, -1, 0}, Case{"NumpadAdd", "+", 0, noLocks, '+', 78},
        // Modifier keys alone are no keys.
        Case{"ShiftLeft", "Shift", shift, noLocks, -1, 0}, Case{"ControlLeft", "Control", ctrl, noLocks, -1, 0}),
    testing_support::namedCases([](const Case& c) {
      return std::string(c.code) + "_" + std::to_string(c.modifiers) + "_" + std::to_string(c.locks);
    }));

TEST(TypedText, BecomesCp437Characters) {
  const auto keys = pcKeysForTypedText("Ab \xC3\xA9\n");
  ASSERT_EQ(keys.size(), 5U);
  EXPECT_EQ(keys[0].character, 'A');
  EXPECT_EQ(keys[1].character, 'b');
  EXPECT_EQ(keys[2].character, ' ');
  EXPECT_EQ(keys[3].character, 130);  // e acute
  EXPECT_EQ(keys[4], (Key{13, 28}));
}

}  // namespace
}  // namespace console::platform::web
