#include "platform/terminal/key_decoder.hpp"

#include <vector>

#include "platform/ansi/utf8_text.hpp"
#include "platform/pc_keys.hpp"

namespace console::platform::terminal {

namespace {

constexpr char esc = '\x1b';
constexpr std::size_t longestSequence = 64;  // anything longer is noise, dropped
// Bracketed paste: CSI 200 ~ before the pasted text, CSI 201 ~ after it.
constexpr std::string_view pasteStart = "200";
constexpr std::string_view pasteEnd = "\x1b[201~";

Key extended(std::uint8_t scan) { return Key{0, scan}; }

// Parameters of a control sequence: numbers separated by ';' (sub-parameters
// after ':' are ignored), with -1 for an empty one.
std::vector<int> parameters(std::string_view text) {
  std::vector<int> out;
  int value = -1;
  bool inSub = false;
  for (char c : text) {
    if (c == ';') {
      out.push_back(value);
      value = -1;
      inSub = false;
    } else if (c == ':') {
      inSub = true;
    } else if (c >= '0' && c <= '9' && !inSub) {
      value = (value < 0 ? 0 : value) * 10 + (c - '0');
      if (value > 100000) value = 100000;
    }
  }
  out.push_back(value);
  return out;
}

int modifiersFrom(const std::vector<int>& params, std::size_t index) {
  if (params.size() <= index || params[index] < 1) return 0;
  const int bits = params[index] - 1;
  return (bits & (modShift | modAlt | modCtrl)) | ((bits & modMeta) ? modAlt : 0);
}

std::optional<NamedKey> letterKey(char final) {
  switch (final) {
    case 'A': return NamedKey::up;
    case 'B': return NamedKey::down;
    case 'C': return NamedKey::right;
    case 'D': return NamedKey::left;
    case 'H': return NamedKey::home;
    case 'F': return NamedKey::end;
    case 'P': return NamedKey::f1;
    case 'Q': return NamedKey::f2;
    case 'R': return NamedKey::f3;
    case 'S': return NamedKey::f4;
    default: return std::nullopt;
  }
}

NamedKey rxvtArrow(char final) {
  static constexpr NamedKey arrows[] = {NamedKey::up, NamedKey::down, NamedKey::right, NamedKey::left};
  return arrows[final - 'a'];
}

// "CSI n ~": the editing block and the function keys. 25-34 are F13-F20, which
// the Linux console and rxvt send for Shift-F3 to Shift-F10 (their Shift-F1 and
// Shift-F2 are F11 and F12 and cannot be told apart from those).
std::optional<std::pair<NamedKey, int>> tildeKey(int number) {
  switch (number) {
    case 1:
    case 7: return std::pair{NamedKey::home, 0};
    case 2: return std::pair{NamedKey::insert, 0};
    case 3: return std::pair{NamedKey::del, 0};
    case 4:
    case 8: return std::pair{NamedKey::end, 0};
    case 5: return std::pair{NamedKey::pageUp, 0};
    case 6: return std::pair{NamedKey::pageDown, 0};
    case 11: return std::pair{NamedKey::f1, 0};
    case 12: return std::pair{NamedKey::f2, 0};
    case 13: return std::pair{NamedKey::f3, 0};
    case 14: return std::pair{NamedKey::f4, 0};
    case 15: return std::pair{NamedKey::f5, 0};
    case 17: return std::pair{NamedKey::f6, 0};
    case 18: return std::pair{NamedKey::f7, 0};
    case 19: return std::pair{NamedKey::f8, 0};
    case 20: return std::pair{NamedKey::f9, 0};
    case 21: return std::pair{NamedKey::f10, 0};
    case 23: return std::pair{NamedKey::f11, 0};
    case 24: return std::pair{NamedKey::f12, 0};
    case 25: return std::pair{NamedKey::f3, modShift};
    case 26: return std::pair{NamedKey::f4, modShift};
    case 28: return std::pair{NamedKey::f5, modShift};
    case 29: return std::pair{NamedKey::f6, modShift};
    case 31: return std::pair{NamedKey::f7, modShift};
    case 32: return std::pair{NamedKey::f8, modShift};
    case 33: return std::pair{NamedKey::f9, modShift};
    case 34: return std::pair{NamedKey::f10, modShift};
    default: return std::nullopt;
  }
}

// st, with the keypad in numeric mode, sends the editing keys as the editing
// commands they stand for: Ins as insert mode on (Shift-Ins off), Del as
// delete character, Ctrl-End and Shift-End as erase below and erase to the end
// of the line, Shift-Home as erase all. Ctrl-Ins and Ctrl-Del (insert and
// delete line) have no PC code.
std::optional<Key> stEditingKey(char final, const std::vector<int>& params) {
  const bool one = params.size() == 1;
  const int p = params[0];
  switch (final) {
    case 'h':
    case 'l':
      if (one && p == 4) return pcKeyFor(NamedKey::insert, 0);
      return std::nullopt;
    case 'P':
      if (one && p < 0) return pcKeyFor(NamedKey::del, 0);
      return std::nullopt;
    case 'K':
      if (one && p < 0) return pcKeyFor(NamedKey::end, 0);
      if (one && p == 2) return pcKeyFor(NamedKey::del, 0);
      return std::nullopt;
    case 'J':
      if (one && p < 0) return pcKeyFor(NamedKey::end, modCtrl);
      if (one && p == 2) return pcKeyFor(NamedKey::home, 0);
      return std::nullopt;
    default: return std::nullopt;
  }
}

// rxvt marks a modified editing or function key by the final: ^ Ctrl, $ Shift, @ both.
int rxvtModifiers(char final) {
  switch (final) {
    case '^': return modCtrl;
    case '$': return modShift;
    case '@': return modCtrl | modShift;
    default: return 0;
  }
}

// "CSI n ; modifiers ~" and rxvt's forms of it.
std::optional<Key> numberedKey(char final, const std::vector<int>& params) {
  const auto key = tildeKey(params[0]);
  if (!key) return std::nullopt;
  return pcKeyFor(key->first, modifiersFrom(params, 1) | key->second | rxvtModifiers(final));
}

// "CSI code ; modifiers u": a character with modifiers, as terminals that
// report every key send it.
std::optional<Key> characterKey(const std::vector<int>& params) {
  if (params[0] < 0) return std::nullopt;
  return pcKeyForCharacter(static_cast<char32_t>(params[0]), modifiersFrom(params, 1));
}

// The key of a whole control sequence that reports one, by its final.
std::optional<Key> controlSequenceKey(char final, const std::vector<int>& params) {
  switch (final) {
    case '~':
    case '^':
    case '$':
    case '@': return numberedKey(final, params);
    case 'Z': return extended(15);  // Shift-Tab
    case 'u': return characterKey(params);
    default: break;
  }
  if (const auto key = stEditingKey(final, params)) return key;
  if (const auto named = letterKey(final))
    return pcKeyFor(*named, modifiersFrom(params, 1));                            // "CSI 1;5 C" and friends
  if (final >= 'a' && final <= 'd') return pcKeyFor(rxvtArrow(final), modShift);  // rxvt's Shift-arrows
  return std::nullopt;  // everything else (focus, size and position replies) is dropped
}

// The X10 mouse report's three bytes after Esc [ M. Each is 32 plus its value,
// and rows and columns count from 1: a report with a smaller byte is no
// report, and is dropped whole.
std::optional<MouseReport> x10MouseReport(std::string_view bytes) {
  const int button = static_cast<unsigned char>(bytes[0]) - 32;
  const int column = static_cast<unsigned char>(bytes[1]) - 32;
  const int row = static_cast<unsigned char>(bytes[2]) - 32;
  if (button < 0 || column < 1 || row < 1 || (button & 64) != 0) return std::nullopt;
  return MouseReport{row, column, (button & 3) == 0};
}

// The SGR mouse report after Esc [ <: button;column;row, M for press or
// motion, m for release.
std::optional<MouseReport> sgrMouseReport(std::string_view fields, char final) {
  const auto params = parameters(fields);
  const bool digitsOnly = fields.find_first_not_of("0123456789;") == std::string_view::npos;
  const bool wellFormed = digitsOnly && params.size() == 3 && params[0] >= 0 && params[1] >= 1 && params[2] >= 1;
  if (!wellFormed || (final != 'M' && final != 'm')) return std::nullopt;
  const int button = params[0];
  if ((button & 64) != 0) return std::nullopt;  // the wheel is no pen
  return MouseReport{params[2], params[1], final == 'M' && (button & 3) == 0};
}

// Where the final byte of the control sequence at the front of s stands (s's
// size while it has not come): after the parameter and intermediate bytes.
std::size_t controlSequenceFinal(std::string_view s) {
  std::size_t i = 2;
  // rxvt ends modified keys with '$' (Shift); it is taken as the final here.
  while (i < s.size() && static_cast<unsigned char>(s[i]) >= 0x20 && static_cast<unsigned char>(s[i]) <= 0x3F &&
         s[i] != '$') {
    ++i;
  }
  return i;
}

// Length of a UTF-8 sequence from its first byte, 0 for a byte that cannot start one.
std::size_t utf8SequenceLength(unsigned char b) {
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  return 0;
}

// One character from the front of s: the bytes it takes (0 while it is
// unfinished), and the character, or nothing for bytes dropped as no UTF-8
// (a broken sequence is dropped up to the stray byte).
std::pair<std::size_t, std::optional<char32_t>> utf8Character(std::string_view s, bool settle) {
  const auto first = static_cast<unsigned char>(s[0]);
  const std::size_t length = utf8SequenceLength(first);
  if (length == 0) return {1, std::nullopt};
  if (s.size() < length) return {settle ? s.size() : 0, std::nullopt};
  char32_t c = length == 1 ? first : first & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return {i, std::nullopt};
    c = (c << 6) | (b & 0x3F);
  }
  return {length, c};
}

}  // namespace

std::optional<Key> pcKeyForCharacter(char32_t c, int modifiers) {
  if (modifiers & modAlt) {
    const std::uint8_t scan = altScanCode(c);
    if (scan == 0) return std::nullopt;
    return extended(scan);
  }
  if (modifiers & modCtrl) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return Key{static_cast<std::uint8_t>(c & 0x1F), 0};
    switch (c) {
      case '@':
      case '2':
      case ' ': return extended(3);  // the NUL character
      case '[':
      case 27: return Key{27, 0};
      case '\\': return Key{28, 0};
      case ']': return Key{29, 0};
      case '^':
      case '6': return Key{30, 0};
      case '_':
      case '-': return Key{31, 0};
      case '\r': return Key{10, 0};  // Ctrl-Enter is a line feed
      case 0x7F:
      case 8: return Key{127, 0};  // Ctrl-Backspace
      default: return std::nullopt;
    }
  }
  switch (c) {
    case 0: return extended(3);
    case 0x7F:
    case 8: return Key{8, 0};  // Backspace, as DEL or as BS
    case '\t': return (modifiers & modShift) ? extended(15) : Key{9, 0};
    default: break;
  }
  if (c < 0x80) return Key{static_cast<std::uint8_t>(c), 0};
  const auto code = ansi::cp437ForUnicode(c);
  if (!code) return std::nullopt;
  return Key{*code, 0};
}

std::optional<Key> altForm(Key key) {
  if (key.character != 0) {
    const std::uint8_t scan = altScanCode(key.character);
    if (scan == 0) return std::nullopt;
    return extended(scan);
  }
  // The function keys with any of Shift and Ctrl: the PC looks at Alt first.
  if (key.scan >= 59 && key.scan <= 68) return extended(static_cast<std::uint8_t>(key.scan - 59 + 104));
  if (key.scan >= 84 && key.scan <= 113) return extended(static_cast<std::uint8_t>((key.scan - 84) % 10 + 104));
  if (key.scan >= 133 && key.scan <= 140) return extended(static_cast<std::uint8_t>(139 + (key.scan - 133) % 2));
  return std::nullopt;  // Alt with a cursor key has no code
}

void KeyDecoder::push(std::optional<Key> key, bool pasted) {
  if (key) keys_.push_back(Decoded{*key, pasted});
}

void KeyDecoder::pushKeypad(char key, int modifiers) {
  const bool twoWay = (key >= '0' && key <= '9') || key == '.';
  if (!twoWay || !keypadNumLock_) {
    push(Key{static_cast<std::uint8_t>(key), 0});
    return;
  }
  // Shift turns the console's Num Lock round for the key, as on the PC.
  const bool digits = *keypadNumLock_ != ((modifiers & modShift) != 0);
  if (digits) {
    push(Key{static_cast<std::uint8_t>(key), 0});
  } else if (const auto cursor = keypadCursorKey(key)) {
    push(pcKeyFor(*cursor, modifiers & ~modShift));
  } else {
    push(extended(keypadCentreScan));  // the console drops it
  }
}

void KeyDecoder::pushKeypadCentre(int modifiers) {
  // Unmarked by the console's Num Lock, the centre key types nothing, as before.
  if (keypadNumLock_) pushKeypad('5', modifiers);
}

void KeyDecoder::feed(std::string_view bytes, Micros now) {
  if (bytes.empty()) return;
  if (pending_.empty()) pendingSince_ = now;
  pending_.append(bytes);
  decode(false);
  if (!pending_.empty()) pendingSince_ = now;
}

// A paste waits for its end marker, however its pieces come.
void KeyDecoder::expire(Micros now) {
  if (!pending_.empty() && !inPaste_ && now - pendingSince_ >= escapeWait) decode(true);
}

std::optional<Micros> KeyDecoder::pendingDeadline() const {
  if (pending_.empty() || inPaste_) return std::nullopt;
  return pendingSince_ + escapeWait;
}

std::optional<Key> KeyDecoder::takeKey() {
  const auto decoded = takeDecoded();
  if (!decoded) return std::nullopt;
  return decoded->key;
}

std::optional<KeyDecoder::Decoded> KeyDecoder::takeDecoded() {
  if (keys_.empty()) return std::nullopt;
  const Decoded decoded = keys_.front();
  keys_.pop_front();
  return decoded;
}

void KeyDecoder::decode(bool settle) {
  std::size_t at = 0;
  while (at < pending_.size()) {
    const std::size_t used = decodeOne(std::string_view(pending_).substr(at), settle);
    if (used == 0) break;
    at += used;
  }
  pending_.erase(0, at);
}

std::size_t KeyDecoder::decodeOne(std::string_view s, bool settle) {
  if (inPaste_) return decodePasted(s, settle);
  if (s[0] == esc) return decodeEscape(s, settle);
  return decodeText(s, settle, false);
}

std::size_t KeyDecoder::decodeText(std::string_view s, bool settle, bool alt) {
  const auto [length, character] = utf8Character(s, settle);
  if (!character) return length;
  const char32_t c = *character;
  if (alt) {
    push(pcKeyForCharacter(c, modAlt));
  } else if (c == '\n' && lineFeedIsKeypadEnter_) {
    push(Key{13, 0});
  } else if (c >= 1 && c < 0x20 && c != '\t' && c != 8) {
    push(Key{static_cast<std::uint8_t>(c), 0});  // Ctrl-letters and the other control keys
  } else {
    push(pcKeyForCharacter(c, 0));
  }
  return length;
}

std::size_t KeyDecoder::decodePasted(std::string_view s, bool settle) {
  if (s.substr(0, pasteEnd.size()) == pasteEnd) {
    inPaste_ = false;
    return pasteEnd.size();
  }
  if (s[0] == esc) {
    // The end marker, unfinished, waits for the rest; Esc in the text is dropped.
    if (!settle && s.size() < pasteEnd.size() && pasteEnd.substr(0, s.size()) == s) return 0;
    return 1;
  }
  const auto [length, character] = utf8Character(s, settle);
  if (!character) return length;
  const char32_t c = *character;
  if (c == '\r' || c == '\n' || c == '\t') {
    push(Key{static_cast<std::uint8_t>(c), 0}, true);
  } else if (c >= 0x20 && c != 0x7F) {
    push(pcKeyForCharacter(c, 0), true);
  }
  return length;
}

std::size_t KeyDecoder::decodeEscape(std::string_view s, bool settle) {
  if (s.size() == 1) {
    if (!settle) return 0;
    push(Key{27, 0});
    return 1;
  }
  switch (s[1]) {
    case '[': return decodeCsi(s, settle);
    case 'O': return decodeSs3(s, settle);
    case esc: {
      if (s.size() == 2 && !settle) return 0;
      if (s.size() > 2 && (s[2] == '[' || s[2] == 'O') && escapeBeforeSequenceIsAlt_) {
        // rxvt sends Alt with a key as Esc before the key's own sequence.
        const std::size_t keysBefore = keys_.size();
        const std::size_t used = decodeEscape(s.substr(1), settle);
        if (used == 0) return 0;
        for (std::size_t i = keysBefore; i < keys_.size();) {
          if (const auto alt = altForm(keys_[i].key)) {
            keys_[i++].key = *alt;
          } else {
            keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(i));
          }
        }
        return used + 1;
      }
      // Esc pressed twice, or before something that is no sequence: a key of its own.
      push(Key{27, 0});
      return 1;
    }
    default: {
      const std::size_t used = decodeText(s.substr(1), settle, true);
      return used == 0 ? 0 : used + 1;
    }
  }
}

std::size_t KeyDecoder::decodeSs3(std::string_view s, bool settle) {
  // Esc O final, with an optional modifier number between (older xterms).
  std::size_t i = 2;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i < 6) ++i;
  if (i >= s.size()) {
    if (!settle) return 0;
    if (s.size() == 2) push(pcKeyForCharacter('O', modAlt));  // it was Alt-O after all
    return s.size();
  }
  const char final = s[i];
  const auto params = parameters(s.substr(2, i - 2));
  const int modifiers = params[0] > 0 ? modifiersFrom(params, 0) : 0;
  if (const auto named = letterKey(final)) {
    push(pcKeyFor(*named, modifiers));
  } else if (final >= 'a' && final <= 'd') {
    push(pcKeyFor(rxvtArrow(final), modCtrl));  // rxvt's Ctrl-arrows
  } else if (final == 'M') {
    pushKeypad(13, modifiers);  // keypad Enter
  } else if (final >= 'j' && final <= 'y') {
    // The keypad in application mode: * + , - . / and the digits. The DEC
    // keypad's comma sits where the PC keypad has its plus, and terminals that
    // send it on a PC keyboard (the Linux console, xterm's DEC keyboard) send
    // it for that key.
    static constexpr char keypad[] = "*++-./0123456789";
    pushKeypad(keypad[final - 'j'], modifiers);
  } else if (final == 'X') {
    pushKeypad('=', modifiers);
  } else if (final == 'E') {
    pushKeypadCentre(modifiers);  // Begin, in application cursor mode
  }
  return i + 1;
}

void KeyDecoder::noteMouse(const MouseReport& report) {
  if (report.pressed && !(mouse_ && mouse_->pressed)) {
    ++mousePresses_;
    lastPress_ = report;
  }
  mouse_ = report;
}

std::size_t KeyDecoder::decodeCsi(std::string_view s, bool settle) {
  if (s.size() == 2) return settle ? 2 : 0;
  if (s[2] == '[') return decodeLinuxFunctionKey(s, settle);
  if (s[2] == 'M') return decodeX10Mouse(s, settle);
  const std::size_t at = controlSequenceFinal(s);
  if (at >= s.size()) {
    if (!settle && s.size() < longestSequence) return 0;
    return s.size();
  }
  const auto finalByte = static_cast<unsigned char>(s[at]);
  if (finalByte < 0x24 || finalByte > 0x7E) return at;  // broken off: dropped, the byte decodes anew
  takeControlSequence(s.substr(2, at - 2), s[at]);
  return at + 1;
}

// The Linux console's F1-F5: Esc [ [ A to Esc [ [ E.
std::size_t KeyDecoder::decodeLinuxFunctionKey(std::string_view s, bool settle) {
  if (s.size() == 3) return settle ? 3 : 0;
  const char final = s[3];
  if (final >= 'A' && final <= 'E') {
    push(pcKeyFor(static_cast<NamedKey>(static_cast<int>(NamedKey::f1) + (final - 'A')), 0));
  }
  return 4;
}

std::size_t KeyDecoder::decodeX10Mouse(std::string_view s, bool settle) {
  if (s.size() < 6) return settle ? s.size() : 0;
  if (const auto report = x10MouseReport(s.substr(3, 3))) noteMouse(*report);
  return 6;
}

void KeyDecoder::takeControlSequence(std::string_view body, char final) {
  if (body.starts_with('<')) {
    if (const auto report = sgrMouseReport(body.substr(1), final)) noteMouse(*report);
    return;
  }
  if (body.starts_with('?') || body.starts_with('>') || body.starts_with('=')) return;  // replies, not keys
  if (final == '~' && body == pasteStart) {
    inPaste_ = true;
    return;
  }
  const auto params = parameters(body);
  if (final == 'E' || final == 'G') {
    pushKeypadCentre(modifiersFrom(params, 1));  // Begin: xterm's, and the Linux console's
  } else {
    push(controlSequenceKey(final, params));
  }
}

}  // namespace console::platform::terminal
