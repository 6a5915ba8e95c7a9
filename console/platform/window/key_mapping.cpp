/*
 * Turns SDL key presses and typed text into the character and scan code pairs of a PC keyboard.
 * pcKeyForPress tries the groups in order: function keys, cursor block, keypad, keys with fixed
 * codes, and last the main block, where the scancode gives the place and the layout the letter.
 * What it leaves with typesText set comes instead through the text, which pcKeysForText converts.
 * mayBeAltGr and typesItsOwnCharacter together settle a right-Alt press, which only the following
 * text explains. Nothing is remembered between calls, so the modifiers and lock state must be
 * passed in each time.
 */
#include "platform/window/key_mapping.hpp"

#include <string>

#include "console/console.hpp"
#include "platform/pc_keys.hpp"

namespace console::platform::window {

namespace {

Key extended(int scan) { return extendedKey(scan); }
// Clears typesText, so the text SDL sends for the same press does not make a second key. An empty
// key comes out the same as nothing().
KeyPress pressOf(std::optional<Key> key) { return KeyPress{key, false}; }
// Swallows the press and its text. A default KeyPress{} also has no key, but lets the text
// through; the two must not be swapped.
KeyPress nothing() { return KeyPress{std::nullopt, false}; }

// Home, Up, PgUp, -, Left, 5, Right, +, End, Down, PgDn, Ins, Del as keys of the
// keypad (scan 71-83), and what each types with Num Lock on.
struct PadKey {
  int scan;
  char digit;
};

std::optional<PadKey> keypadKey(SDL_Keycode sym) {
  // Scan codes 74 and 78, minus and plus, are left out: pcKeyForPress gives those the same
  // character whatever Num Lock says.
  switch (sym) {
    case SDLK_KP_7: return PadKey{71, '7'};
    case SDLK_KP_8: return PadKey{72, '8'};
    case SDLK_KP_9: return PadKey{73, '9'};
    case SDLK_KP_4: return PadKey{75, '4'};
    case SDLK_KP_5: return PadKey{76, '5'};
    case SDLK_KP_6: return PadKey{77, '6'};
    case SDLK_KP_1: return PadKey{79, '1'};
    case SDLK_KP_2: return PadKey{80, '2'};
    case SDLK_KP_3: return PadKey{81, '3'};
    case SDLK_KP_0: return PadKey{82, '0'};
    case SDLK_KP_PERIOD: return PadKey{83, '.'};
    default: return std::nullopt;
  }
}

// The cursor block reports as the keypad keys of the same name.
std::optional<NamedKey> cursorBlockKey(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_HOME: return NamedKey::home;
    case SDLK_UP: return NamedKey::up;
    case SDLK_PAGEUP: return NamedKey::pageUp;
    case SDLK_LEFT: return NamedKey::left;
    case SDLK_RIGHT: return NamedKey::right;
    case SDLK_END: return NamedKey::end;
    case SDLK_DOWN: return NamedKey::down;
    case SDLK_PAGEDOWN: return NamedKey::pageDown;
    case SDLK_INSERT: return NamedKey::insert;
    case SDLK_DELETE: return NamedKey::del;
    default: return std::nullopt;
  }
}

int functionKeyNumber(SDL_Keycode sym) {
  // F1 to F12 are consecutive in SDL, so F1 gives 1 and F12 gives 12. The 0 below means no
  // function key, which lets the caller test the number directly.
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<int>(sym - SDLK_F1) + 1;
  return 0;
}

// SDL's scancodes name where a key stands by the US layout's key there.
char letterAt(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return static_cast<char>('a' + (scancode - SDL_SCANCODE_A));
  return 0;
}

// The key of the US layout standing where a key of the main block stands.
SDL_Keycode usKeyAt(SDL_Scancode scancode) {
  if (const char letter = letterAt(scancode)) return letter;
  // SDL's scancodes run 1 to 9 and then 0, the reverse of the characters' order, so 0 needs its
  // own case below.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return SDLK_1 + (scancode - SDL_SCANCODE_1);
  switch (scancode) {
    case SDL_SCANCODE_0: return SDLK_0;
    case SDL_SCANCODE_MINUS: return SDLK_MINUS;
    case SDL_SCANCODE_EQUALS: return SDLK_EQUALS;
    case SDL_SCANCODE_LEFTBRACKET: return SDLK_LEFTBRACKET;
    case SDL_SCANCODE_RIGHTBRACKET: return SDLK_RIGHTBRACKET;
    case SDL_SCANCODE_BACKSLASH: return SDLK_BACKSLASH;
    // Unknown makes pcKeyForPress fall back to the layout's own key.
    default: return SDLK_UNKNOWN;
  }
}

// SDL's keycode for a letter key stays lower case even with Shift held. Zero marks everything
// else, a Cyrillic letter for example.
char asciiLetter(SDL_Keycode sym) { return sym >= SDLK_a && sym <= SDLK_z ? static_cast<char>(sym) : 0; }

}  // namespace

KeyPress pcKeyForPress(SDL_Keycode sym, SDL_Scancode scancode, Uint16 modifiers, std::uint8_t lockState) {
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  // AltGr (reported with the mode key) types characters; it is not Alt.
  const bool alt = (modifiers & KMOD_ALT) != 0 && (modifiers & KMOD_MODE) == 0;

  const int mods = modifierBits(shift, ctrl, alt);
  if (const int n = functionKeyNumber(sym)) return pressOf(pcKeyFor(functionKeyNamed(n), mods));
  if (const auto named = cursorBlockKey(sym)) return pressOf(pcKeyFor(*named, mods));
  if (const auto pad = keypadKey(sym)) {
    // Tested before Ctrl, so Ctrl and Alt together also give no key here.
    if (alt) return nothing();
    if (ctrl) {
      // With Ctrl the keypad acts as the cursor keys whatever Num Lock says; a key without a
      // cursor name gives nothing.
      const auto named = keypadCursorKey(pad->digit);
      return named ? pressOf(pcKeyFor(*named, mods)) : nothing();
    }
    // Exactly one of Num Lock and Shift gives digits. Keypad 7 with Num Lock on is '7' with scan
    // 71; with Shift held as well it is the extended key 71.
    const bool digits = ((lockState & numLockBit) != 0) != shift;
    if (digits) return pressOf(Key{static_cast<std::uint8_t>(pad->digit), static_cast<std::uint8_t>(pad->scan)});
    return pressOf(extended(pad->scan));
  }
  switch (sym) {
    case SDLK_RETURN:
    // Ctrl turns Enter's carriage return (13) into a line feed (10); the scan code stays 28 for
    // both Enter keys.
    case SDLK_KP_ENTER: return pressOf(Key{static_cast<std::uint8_t>(ctrl ? 10 : 13), 28});
    case SDLK_ESCAPE: return pressOf(Key{27, 1});
    case SDLK_BACKSPACE: return pressOf(Key{static_cast<std::uint8_t>(ctrl ? 127 : 8), 14});
    case SDLK_TAB:
      if (alt || ctrl) return nothing();
      return pressOf(shift ? extended(15) : Key{9, 15});
    case SDLK_KP_PLUS: return pressOf(Key{'+', 78});
    case SDLK_KP_MINUS: return pressOf(Key{'-', 74});
    case SDLK_KP_MULTIPLY: return pressOf(Key{'*', 55});
    case SDLK_KP_DIVIDE: return pressOf(Key{'/', 53});
    case SDLK_PRINTSCREEN: return ctrl ? pressOf(extended(114)) : nothing();
    case SDLK_PAUSE:
      if (ctrl) return pressOf(Key{0, 0});  // Ctrl-Break
      return nothing();
    default: break;
  }
  // Where the key stands decides the scan code; the layout's letter, Ctrl's character.
  const SDL_Keycode placed = usKeyAt(scancode) != SDLK_UNKNOWN ? usKeyAt(scancode) : sym;
  // On a French layout the key at the US Q types a: sym is a and placed is q, so the letter is a.
  // A Cyrillic layout has no ASCII letter there, and the US letter stands in.
  const char layoutLetter = asciiLetter(sym) != 0 ? asciiLetter(sym) : asciiLetter(placed);
  if (layoutLetter != 0 && (alt || ctrl)) {
    // The scan code follows the place, so that French a gets the scan of q. Where the US layout
    // has a digit or a bracket instead of a letter, the layout's letter has to serve.
    const auto scan =
        static_cast<std::uint8_t>(letterScan(asciiLetter(placed) != 0 ? asciiLetter(placed) : layoutLetter));
    // Alt wins over Ctrl when both are held.
    if (alt) return pressOf(extended(scan));
    // Control characters number the letters from 1: Ctrl-C gives 'c' - 'a' + 1 = 3.
    return pressOf(Key{static_cast<std::uint8_t>(layoutLetter - 'a' + 1), scan});
  }
  // A plain or shifted letter is left to the text, which knows its case.
  if (layoutLetter != 0) return KeyPress{};
  // From here on the place counts alone: the French key that types & stands at the US 1, so Alt
  // with it is Alt-1.
  sym = placed;
  if (alt) {
    // Alt-1 gives 120 and Alt-9 gives 128; 0, minus and equals continue with 129 to 131.
    if (sym >= SDLK_1 && sym <= SDLK_9) return pressOf(extended(120 + static_cast<int>(sym - SDLK_1)));
    if (sym == SDLK_0) return pressOf(extended(129));
    if (sym == SDLK_MINUS) return pressOf(extended(130));
    if (sym == SDLK_EQUALS) return pressOf(extended(131));
    return nothing();
  }
  if (ctrl) {
    if (sym == SDLK_2) return pressOf(extended(3));  // Ctrl-2, the NUL character
    // The characters 27 to 31 carry on from Ctrl-Z's 26. Ctrl-[ has the same character as Escape,
    // and only scan 26 against 1 tells them apart.
    if (sym == SDLK_LEFTBRACKET) return pressOf(Key{27, 26});
    if (sym == SDLK_BACKSLASH) return pressOf(Key{28, 43});
    if (sym == SDLK_RIGHTBRACKET) return pressOf(Key{29, 27});
    if (sym == SDLK_6) return pressOf(Key{30, 7});
    if (sym == SDLK_MINUS) return pressOf(Key{31, 12});
    return nothing();
  }
  return KeyPress{};
}

bool mayBeAltGr(SDL_Keycode sym, Uint16 modifiers) {
  // Left Alt, Ctrl or the mode key rules the doubt out, while Shift does not. Keys without a
  // character, such as arrows and function keys, carry SDL's scancode bit in their keycode; Delete
  // (127) does not and has to be named.
  return (modifiers & KMOD_RALT) != 0 && (modifiers & (KMOD_LALT | KMOD_CTRL | KMOD_MODE)) == 0 && sym >= SDLK_SPACE &&
         (sym & SDLK_SCANCODE_MASK) == 0 && sym != SDLK_DELETE;
}

bool typesItsOwnCharacter(std::string_view utf8, SDL_Keycode sym) {
  if (utf8.size() != 1) return false;
  const auto c = static_cast<unsigned char>(utf8[0]);
  // The keycode is lower case, so a typed Q must be folded to match the q key. An @ from that key
  // does not match, and a character of several bytes has already failed the size test.
  return static_cast<SDL_Keycode>(c) == sym || (c >= 'A' && c <= 'Z' && static_cast<SDL_Keycode>(c - 'A' + 'a') == sym);
}

namespace {

// Each character of the text with its UTF-8 bytes.
std::vector<std::string_view> characters(std::string_view utf8) {
  std::vector<std::string_view> out;
  for (std::size_t i = 0; i < utf8.size();) {
    // Starting at 1 makes every pass advance, even on a stray continuation byte. The bytes that
    // follow with top bits 10 join the piece, so the euro sign's three bytes stay together.
    std::size_t n = 1;
    while (i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80) ++n;
    out.push_back(utf8.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace

std::vector<Key> pcKeysForText(std::string_view utf8, Uint16 modifiers, std::uint8_t lockState) {
  std::vector<Key> keys;
  // The system's Caps Lock has already changed the letters; the console's one decides.
  const bool flip = ((modifiers & KMOD_CAPS) != 0) != ((lockState & capsLockBit) != 0);
  for (const std::string_view character : characters(utf8)) {
    const std::string code = cp437FromUtf8(character);
    // A character that code page 437 has not is no key (it would come as "?").
    if (code.size() != 1 || (code == "?" && character != "?")) continue;
    auto c = static_cast<std::uint8_t>(code[0]);
    if (c == 0) continue;
    // With the system's Caps Lock on and the console's off, a typed A becomes a. With both on or
    // both off the text stays as it came. Only ASCII letters are turned; an accented letter keeps
    // its case.
    if (flip && c >= 'a' && c <= 'z') {
      c = static_cast<std::uint8_t>(c - 'a' + 'A');
    } else if (flip && c >= 'A' && c <= 'Z') {
      c = static_cast<std::uint8_t>(c - 'A' + 'a');
    }
    // Text does not say which key made it, so the scan code is 0.
    keys.push_back(Key{c, 0});
  }
  return keys;
}

}  // namespace console::platform::window
