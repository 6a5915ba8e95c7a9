/*
 * Turns a browser's key press, or a run of typed text, into the character and scan codes of PC
 * keys. For a press the key's place decides first: function keys, cursor block, keypad and editing
 * keys, then letters, digits and signs held with Alt or Ctrl. What the layout typed counts only
 * when nothing earlier has answered, and is then converted to code page 437 with its case set by
 * the console's Caps Lock. Typed text goes straight to the conversion.
 */
#include "platform/web/browser_keys.hpp"

#include <array>
#include <string>

#include "console/console.hpp"
#include "platform/pc_keys.hpp"

namespace console::platform::web {

namespace {

Key extended(int scan) { return extendedKey(scan); }
Key plain(int character, int scan) {
  return Key{static_cast<std::uint8_t>(character), static_cast<std::uint8_t>(scan)};
}

struct Named {
  std::string_view code;
  NamedKey key;
};

// The cursor block reports as the keypad keys of the same name.
constexpr std::array<Named, 10> cursorBlock = {{{"Home", NamedKey::home},
                                                {"ArrowUp", NamedKey::up},
                                                {"PageUp", NamedKey::pageUp},
                                                {"ArrowLeft", NamedKey::left},
                                                {"ArrowRight", NamedKey::right},
                                                {"End", NamedKey::end},
                                                {"ArrowDown", NamedKey::down},
                                                {"PageDown", NamedKey::pageDown},
                                                {"Insert", NamedKey::insert},
                                                {"Delete", NamedKey::del}}};

// The keypad's digit keys (scan 71-83) and what each types with Num Lock on.
struct PadKey {
  std::string_view code;
  int scan;
  char digit;
};
constexpr std::array<PadKey, 11> keypad = {{{"Numpad7", 71, '7'},
                                            {"Numpad8", 72, '8'},
                                            {"Numpad9", 73, '9'},
                                            {"Numpad4", 75, '4'},
                                            {"Numpad5", 76, '5'},
                                            {"Numpad6", 77, '6'},
                                            {"Numpad1", 79, '1'},
                                            {"Numpad2", 80, '2'},
                                            {"Numpad3", 81, '3'},
                                            {"Numpad0", 82, '0'},
                                            {"NumpadDecimal", 83, '.'}}};

template <class Table>
auto find(const Table& table, std::string_view code) -> const typename Table::value_type* {
  for (const auto& entry : table) {
    if (entry.code == code) return &entry;
  }
  return nullptr;
}

// Zero stands for no function key, so the caller can test the result directly. "F12" gives 12;
// "F13" and a bare "F" give 0.
int functionKeyNumber(std::string_view code) {
  if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return 0;
  int n = 0;
  for (const char c : code.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= 12 ? n : 0;
}

// "KeyA" to 'A', "Digit1" to '1'; 0 for other codes.
char letterOf(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') return code[3];
  return 0;
}
char digitOf(std::string_view code) {
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') return code[5];
  return 0;
}

// A key value of one character (one code point), as code page 437, or nothing.
std::optional<std::uint8_t> typedCharacter(std::string_view key) {
  if (key.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(key[0]);
  // The lead byte tells how many bytes one character takes. "é" begins with C3, so 2, and passes
  // at size 2; "Enter" begins with a plain letter, so 1 against a size of 5, and is refused.
  const std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
  if (key.size() != length) return std::nullopt;  // a name such as "Enter"
  const std::string code = cp437FromUtf8(key);
  // A question mark that was not typed as one is taken as a character the code page lacks, and the
  // press gives no key.
  if (code.size() != 1 || (code[0] == '?' && key != "?")) return std::nullopt;
  return static_cast<std::uint8_t>(code[0]);
}

}  // namespace

std::optional<Key> pcKeyForBrowserKey(std::string_view code, std::string_view key, int modifiers,
                                      std::uint8_t lockState) {
  const bool shift = (modifiers & shiftHeld) != 0;
  // AltGr types characters; some systems report it as Ctrl and Alt together.
  const bool altGraph = (modifiers & altGraphHeld) != 0;
  const bool ctrl = (modifiers & ctrlHeld) != 0 && !altGraph;
  const bool alt = (modifiers & altHeld) != 0 && !altGraph;
  if ((modifiers & metaHeld) != 0) return std::nullopt;  // the system's own shortcuts

  const int mods = modifierBits(shift, ctrl, alt);
  if (const int n = functionKeyNumber(code)) return pcKeyFor(functionKeyNamed(n), mods);
  if (const auto* block = find(cursorBlock, code)) return pcKeyFor(block->key, mods);
  if (const auto* pad = find(keypad, code)) {
    if (alt) return std::nullopt;
    if (ctrl) {
      const auto named = keypadCursorKey(pad->digit);
      return named ? pcKeyFor(*named, mods) : std::nullopt;
    }
    // Shift turns Num Lock round for as long as it is held: with Num Lock on, Numpad7 gives '7',
    // and with Shift as well the extended key 71.
    const bool digits = ((lockState & numLockBit) != 0) != shift;
    if (digits) return plain(pad->digit, pad->scan);
    if (pad->scan == 76) return std::nullopt;  // the centre key types nothing
    return extended(pad->scan);
  }
  if (code == "Enter" || code == "NumpadEnter") return plain(ctrl ? 10 : 13, 28);
  if (code == "Escape") return plain(27, 1);
  if (code == "Backspace") return plain(ctrl ? 127 : 8, 14);
  if (code == "Tab") {
    if (alt || ctrl) return std::nullopt;
    return shift ? extended(15) : plain(9, 15);
  }
  if (code == "NumpadAdd") return plain('+', 78);
  if (code == "NumpadSubtract") return plain('-', 74);
  if (code == "NumpadMultiply") return plain('*', 55);
  if (code == "NumpadDivide") return plain('/', 53);
  if (code == "PrintScreen") return ctrl ? std::optional<Key>(extended(114)) : std::nullopt;
  if (code == "Pause" || code == "Cancel") return ctrl ? std::optional<Key>(Key{0, 0}) : std::nullopt;

  // The letter comes from the key's place, so the layout has no say: KeyC with Ctrl is 'C' - 'A' +
  // 1 = 3 whatever it types. Alt wins when both are held.
  if (const char letter = letterOf(code); letter != 0 && (alt || ctrl)) {
    const int scan = letterScan(letter);
    if (alt) return extended(scan);
    return plain(letter - 'A' + 1, scan);
  }
  if (alt) {
    // The codes follow the digit row from left to right: 1 gives 120, 9 gives 128, and 0, at the
    // end, 129. digitOf answers with a character, so '0' is not mistaken for no digit.
    if (const char digit = digitOf(code)) return extended(digit == '0' ? 129 : 120 + (digit - '1'));
    if (code == "Minus") return extended(130);
    if (code == "Equal") return extended(131);
    return std::nullopt;
  }
  if (ctrl) {
    if (code == "Digit2") return extended(3);  // Ctrl-2, the NUL character
    if (code == "BracketLeft") return plain(27, 26);
    if (code == "Backslash") return plain(28, 43);
    if (code == "BracketRight") return plain(29, 27);
    if (code == "Digit6") return plain(30, 7);
    if (code == "Minus") return plain(31, 12);
    // Keys not listed type nothing with Ctrl, rather than falling through to the character the
    // browser reports.
    return std::nullopt;
  }
  const auto typed = typedCharacter(key);
  // A zero character would make the same key as Ctrl with Pause above, both codes zero, so it is
  // dropped.
  if (!typed || *typed == 0) return std::nullopt;
  std::uint8_t c = *typed;
  // The browser's Caps Lock has already changed the letters; the console's decides.
  const bool flip = ((modifiers & capsLockOn) != 0) != ((lockState & capsLockBit) != 0);
  // With the browser's Caps Lock on and the console's off, an arriving 'A' becomes 'a', and with
  // Shift an arriving 'a' becomes 'A'. When the two locks agree nothing changes; accented letters
  // are left as they came.
  if (flip && c >= 'a' && c <= 'z') {
    c = static_cast<std::uint8_t>(c - 'a' + 'A');
  } else if (flip && c >= 'A' && c <= 'Z') {
    c = static_cast<std::uint8_t>(c - 'A' + 'a');
  }
  return plain(c, 0);
}

std::vector<Key> pcKeysForTypedText(std::string_view utf8) {
  std::vector<Key> keys;
  for (const char byte : cp437FromUtf8(utf8)) {
    const auto c = static_cast<std::uint8_t>(byte);
    // A line feed becomes Enter and the other codes below 32 are dropped, carriage return among
    // them, so a line ending made of both gives one Enter.
    if (c == '\n') {
      keys.push_back(plain(13, 28));
    } else if (c >= 32) {
      keys.push_back(plain(c, 0));
    }
  }
  return keys;
}

}  // namespace console::platform::web
