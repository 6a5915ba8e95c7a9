// PC keys for SDL key presses and typed text.
#include "platform/window/key_mapping.hpp"

#include <gtest/gtest.h>

namespace console::platform::window {
namespace {

// Runs tables of key presses and typed texts through pcKeyForPress and pcKeysForText and compares
// the PC keys that come out. A press has three outcomes in its table: a key, no key but text to
// follow, or nothing at all. No row expects both a key and text, so a character is to come by one
// way only. The second table takes up the text. Both pass the console's lock byte beside SDL's
// modifiers, since the two can disagree.
struct PressCase {
  SDL_Keycode sym;
  Uint16 modifiers;
  std::uint8_t locks;
  std::optional<Key> key;
  bool typesText;
};

// Character 0 says that the scan code alone names the key: ext(72) is {0, 72}, the Up arrow.
Key ext(int scan) { return Key{0, static_cast<std::uint8_t>(scan)}; }
// The casts, here and in ext, are needed because braces do not let an int variable narrow to
// std::uint8_t.
Key chr(int c, int scan) { return Key{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(scan)}; }

constexpr Uint16 none = KMOD_NONE;
// A bit of the console's lock byte, not an SDL modifier; caps (0x40) further down is another bit
// of the same byte.
constexpr std::uint8_t numLock = 0x20;

// Function keys are tested at the ends of each run of ten: F1 to F10 are 59 to 68 plain, 84 to 93
// with Shift, 94 to 103 with Ctrl, 104 to 113 with Alt. F11 and F12 stand apart, in pairs from
// 133. Ctrl with a letter gives the letter's place in the alphabet beside its scan code (C is 3,
// 46); Alt gives 0 and the scan code.
TEST(KeyMapping, PressesGiveThePcCodes) {
  // std::nullopt, no key, is not the same as Key{0, 0}: Ctrl-Pause must give a key whose two bytes
  // are both 0.
  const PressCase cases[] = {
      {SDLK_RETURN, none, 0, chr(13, 28), false},
      {SDLK_KP_ENTER, none, 0, chr(13, 28), false},
      {SDLK_ESCAPE, none, 0, chr(27, 1), false},
      {SDLK_BACKSPACE, none, 0, chr(8, 14), false},
      {SDLK_TAB, none, 0, chr(9, 15), false},
      {SDLK_TAB, KMOD_LSHIFT, 0, ext(15), false},
      {SDLK_a, KMOD_LCTRL, 0, chr(1, 30), false},
      {SDLK_c, KMOD_RCTRL, 0, chr(3, 46), false},
      {SDLK_z, KMOD_LCTRL, 0, chr(26, 44), false},
      {SDLK_2, KMOD_LCTRL, 0, ext(3), false},
      {SDLK_F1, none, 0, ext(59), false},
      {SDLK_F10, none, 0, ext(68), false},
      {SDLK_F1, KMOD_LSHIFT, 0, ext(84), false},
      {SDLK_F10, KMOD_RSHIFT, 0, ext(93), false},
      {SDLK_F1, KMOD_LCTRL, 0, ext(94), false},
      {SDLK_F10, KMOD_LCTRL, 0, ext(103), false},
      {SDLK_F1, KMOD_LALT, 0, ext(104), false},
      {SDLK_F10, KMOD_LALT, 0, ext(113), false},
      {SDLK_F11, none, 0, ext(133), false},
      {SDLK_F12, none, 0, ext(134), false},
      {SDLK_F11, KMOD_LSHIFT, 0, ext(135), false},
      {SDLK_F12, KMOD_LSHIFT, 0, ext(136), false},
      {SDLK_F11, KMOD_LCTRL, 0, ext(137), false},
      {SDLK_F12, KMOD_LCTRL, 0, ext(138), false},
      {SDLK_F11, KMOD_LALT, 0, ext(139), false},
      {SDLK_F12, KMOD_LALT, 0, ext(140), false},
      {SDLK_q, KMOD_LALT, 0, ext(16), false},
      {SDLK_p, KMOD_LALT, 0, ext(25), false},
      {SDLK_a, KMOD_LALT, 0, ext(30), false},
      {SDLK_l, KMOD_LALT, 0, ext(38), false},
      {SDLK_z, KMOD_LALT, 0, ext(44), false},
      {SDLK_m, KMOD_LALT, 0, ext(50), false},
      {SDLK_HOME, none, 0, ext(71), false},
      {SDLK_UP, none, 0, ext(72), false},
      {SDLK_PAGEUP, none, 0, ext(73), false},
      {SDLK_LEFT, none, 0, ext(75), false},
      {SDLK_RIGHT, none, 0, ext(77), false},
      {SDLK_END, none, 0, ext(79), false},
      {SDLK_DOWN, none, 0, ext(80), false},
      {SDLK_PAGEDOWN, none, 0, ext(81), false},
      {SDLK_INSERT, none, 0, ext(82), false},
      {SDLK_DELETE, none, 0, ext(83), false},
      {SDLK_PRINTSCREEN, KMOD_LCTRL, 0, ext(114), false},
      {SDLK_LEFT, KMOD_LCTRL, 0, ext(115), false},
      {SDLK_RIGHT, KMOD_LCTRL, 0, ext(116), false},
      {SDLK_END, KMOD_LCTRL, 0, ext(117), false},
      {SDLK_PAGEDOWN, KMOD_LCTRL, 0, ext(118), false},
      {SDLK_HOME, KMOD_LCTRL, 0, ext(119), false},
      {SDLK_PAGEUP, KMOD_LCTRL, 0, ext(132), false},
      // Alt comes first, as on the PC: Ctrl-Alt with a cursor key has no code.
      {SDLK_LEFT, KMOD_LCTRL | KMOD_LALT, 0, std::nullopt, false},
      {SDLK_HOME, KMOD_LCTRL | KMOD_LALT, 0, std::nullopt, false},
      {SDLK_1, KMOD_LALT, 0, ext(120), false},
      {SDLK_9, KMOD_LALT, 0, ext(128), false},
      {SDLK_0, KMOD_LALT, 0, ext(129), false},
      {SDLK_MINUS, KMOD_LALT, 0, ext(130), false},
      {SDLK_EQUALS, KMOD_LALT, 0, ext(131), false},
      {SDLK_PAUSE, KMOD_LCTRL, 0, Key{0, 0}, false},
      // Keys outside the table give nothing, and their text is not typed either.
      {SDLK_UP, KMOD_LCTRL, 0, std::nullopt, false},
      {SDLK_UP, KMOD_LALT, 0, std::nullopt, false},
      // Printable keys are left to the text they type.
      {SDLK_a, none, 0, std::nullopt, true},
      {SDLK_a, KMOD_LSHIFT, 0, std::nullopt, true},
      {SDLK_1, none, 0, std::nullopt, true},
      {SDLK_SPACE, none, 0, std::nullopt, true},
      // AltGr types characters rather than Alt codes.
      {SDLK_q, KMOD_RALT | KMOD_MODE, 0, std::nullopt, true},
      // The keypad follows the console's Num Lock, turned round by Shift.
      {SDLK_KP_7, none, numLock, chr('7', 71), false},
      {SDLK_KP_0, none, numLock, chr('0', 82), false},
      {SDLK_KP_PERIOD, none, numLock, chr('.', 83), false},
      {SDLK_KP_7, none, 0, ext(71), false},
      {SDLK_KP_8, none, 0, ext(72), false},
      {SDLK_KP_2, none, 0, ext(80), false},
      {SDLK_KP_PERIOD, none, 0, ext(83), false},
      {SDLK_KP_8, KMOD_LSHIFT, numLock, ext(72), false},
      {SDLK_KP_8, KMOD_LSHIFT, 0, chr('8', 72), false},
      {SDLK_KP_5, none, 0, ext(76), false},
      {SDLK_KP_PLUS, none, 0, chr('+', 78), false},
      {SDLK_KP_MINUS, none, numLock, chr('-', 74), false},
  };
  for (const auto& c : cases) {
    const KeyPress press = pcKeyForPress(c.sym, c.modifiers, c.locks);
    SCOPED_TRACE(::testing::Message() << SDL_GetKeyName(c.sym) << " modifiers " << c.modifiers << " locks "
                                      << int(c.locks));
    // An ASSERT because the lines below read press.key, which is there only if this holds. A
    // failure ends the whole test, so later rows do not run.
    ASSERT_EQ(press.key.has_value(), c.key.has_value());
    if (c.key) {
      EXPECT_EQ(int(press.key->character), int(c.key->character));
      EXPECT_EQ(int(press.key->scan), int(c.key->scan));
    }
    EXPECT_EQ(press.typesText, c.typesText);
  }
}

// The codes count characters, not bytes: "é" is two bytes of UTF-8 but one code, 130.
struct TextCase {
  const char* utf8;
  Uint16 modifiers;
  std::uint8_t locks;
  std::vector<std::uint8_t> codes;
};

// "A" typed under the system's Caps Lock becomes 'a' with locks 0 and stays 'A' with locks 0x40.
// Shift under the console's Caps Lock gives 'a'. Digits do not turn: '7' stays '7'.
TEST(KeyMapping, TextIsTypedInCodePage437WithTheConsolesCapsLock) {
  constexpr std::uint8_t caps = 0x40;
  const TextCase cases[] = {
      {"a", none, 0, {'a'}},
      {"A", KMOD_LSHIFT, 0, {'A'}},
      {"a", none, caps, {'A'}},
      {"A", KMOD_LSHIFT, caps, {'a'}},
      // The system's own Caps Lock is undone: the console's byte decides.
      {"A", KMOD_CAPS, 0, {'a'}},
      {"A", KMOD_CAPS, caps, {'A'}},
      {"7", none, caps, {'7'}},
      {"é", none, 0, {130}},
      {"£", none, 0, {156}},
      {"ü!", none, 0, {129, '!'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    std::vector<std::uint8_t> codes;
    for (const Key key : pcKeysForText(c.utf8, c.modifiers, c.locks)) {
      // Text does not tell which key typed it: '7' comes here as {'7', 0}, from the keypad above
      // as {'7', 71}.
      EXPECT_EQ(key.scan, 0);
      codes.push_back(key.character);
    }
    EXPECT_EQ(codes, c.codes);
  }
}

}  // namespace
}  // namespace console::platform::window
