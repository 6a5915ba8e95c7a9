// SDL key events as the PC keyboard reports them: a character code and a scan
// code. Printable characters come from SDL's text input (so the player's own
// layout decides them); everything else comes from the key press itself.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"

namespace console::platform::window {

struct KeyPress {
  std::optional<Key> key;  // what the PC reports for it, if anything
  bool typesText = true;   // SDL's text input for it is the key; otherwise that text is dropped
};

// A key press with the modifiers held; lockState is the console's shift-state
// byte, whose Num Lock governs the keypad (Shift turns it round, as on the PC).
// The scan codes of Ctrl and Alt combinations come from where the key is
// (scancode), whatever the layout; Ctrl's character from what the layout
// puts there. Without a scancode, the key is taken to stand where the US
// layout has it.
KeyPress pcKeyForPress(SDL_Keycode sym, SDL_Scancode scancode, Uint16 modifiers, std::uint8_t lockState);
inline KeyPress pcKeyForPress(SDL_Keycode sym, Uint16 modifiers, std::uint8_t lockState) {
  return pcKeyForPress(sym, SDL_SCANCODE_UNKNOWN, modifiers, lockState);
}

// SDL reports AltGr as the right Alt key. With it alone held, a key press
// is Alt with that key, or AltGr typing a character of the layout: which,
// only the text that follows tells.
bool mayBeAltGr(SDL_Keycode sym, Uint16 modifiers);
// Whether the text typed is the key's own character (Alt with the key, then),
// rather than another one AltGr made.
bool typesItsOwnCharacter(std::string_view utf8, SDL_Keycode sym);

// Text typed, as code page 437 characters; characters it has not (the euro
// sign) are no keys. The console's Caps Lock (not the system's, shown in
// modifiers) decides the case of letters.
std::vector<Key> pcKeysForText(std::string_view utf8, Uint16 modifiers, std::uint8_t lockState);

}  // namespace console::platform::window
