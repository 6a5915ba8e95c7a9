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
KeyPress pcKeyForPress(SDL_Keycode sym, Uint16 modifiers, std::uint8_t lockState);

// Text typed, as code page 437 characters; the console's Caps Lock (not the
// system's, shown in modifiers) decides the case of letters.
std::vector<Key> pcKeysForText(std::string_view utf8, Uint16 modifiers, std::uint8_t lockState);

}  // namespace console::platform::window
