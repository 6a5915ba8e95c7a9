// Turns what a terminal sends for key presses (xterm and its followers, rxvt,
// the Linux console) into PC keys: a character code, or NUL and a scan code.
// Mouse reports (SGR 1006, and the older X10 form) are taken out of the stream
// and kept as the last pen state; they never become keys.
// Keypad keys the terminal sends in their own (application) form follow the
// console's Num Lock once the console has set it: digits and '.' with it on,
// the cursor keys printed on them with it off.
// Text pasted between the markers of bracketed paste is text, not keys: its
// characters, tabs and line breaks are kept, marked as pasted, and the rest
// (escape sequences, other control characters) is dropped.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pc_keys.hpp"
#include "platform/platform.hpp"

namespace console::platform::terminal {

// The last mouse report: terminal cell row and column (1-based), button held.
struct MouseReport {
  int row = 1;
  int column = 1;
  bool pressed = false;
  bool operator==(const MouseReport&) const = default;
};

class KeyDecoder {
 public:
  // A lone Esc is a key when nothing follows it within this time.
  static constexpr Micros escapeWait = 30'000;

  // Bytes read from the terminal at the given (monotonic) time.
  void feed(std::string_view bytes, Micros now);
  // Settles an unfinished sequence that has waited escapeWait: a lone Esc
  // becomes the Esc key, anything else unfinished is dropped.
  void expire(Micros now);
  // When expire() should next be called, if something is unfinished.
  std::optional<Micros> pendingDeadline() const;

  // The console's Num Lock, for the keypad keys decoded from now on. Until it
  // is set, the keypad keys type their digits (the centre key, sent as Begin, nothing).
  void setKeypadNumLock(bool on) { keypadNumLock_ = on; }
  // Alacritty sends keypad Enter as a line feed while the keypad is in its own
  // (application) mode; Ctrl-J cannot be told from it then.
  void setLineFeedIsKeypadEnter(bool on) { lineFeedIsKeypadEnter_ = on; }
  // rxvt sends Alt with a key as Esc before the key's sequence. Under tmux and
  // GNU screen, which send Alt their own way, Esc before a sequence is Esc
  // pressed and then the key.
  void setEscapeBeforeSequenceIsAlt(bool on) { escapeBeforeSequenceIsAlt_ = on; }

  struct Decoded {
    Key key;
    bool pasted = false;  // part of a bracketed paste
  };
  std::optional<Key> takeKey();
  std::optional<Decoded> takeDecoded();
  bool hasKey() const { return !keys_.empty(); }
  const std::optional<MouseReport>& mouse() const { return mouse_; }
  // Presses (button down after up) counted so far, and where the latest was:
  // a click whose release came in the same read is not lost.
  std::uint64_t mousePresses() const { return mousePresses_; }
  const MouseReport& lastPress() const { return lastPress_; }

 private:
  // Decodes from the front of pending_; settle: nothing more will come.
  void decode(bool settle);
  // Bytes taken by one sequence at the front of s, or 0 if it is unfinished.
  std::size_t decodeOne(std::string_view s, bool settle);
  std::size_t decodeEscape(std::string_view s, bool settle);
  std::size_t decodeCsi(std::string_view s, bool settle);
  std::size_t decodeLinuxFunctionKey(std::string_view s, bool settle);
  std::size_t decodeX10Mouse(std::string_view s, bool settle);
  // A whole control sequence: what stands between CSI and its final, and the final.
  void takeControlSequence(std::string_view body, char final);
  std::size_t decodeSs3(std::string_view s, bool settle);
  std::size_t decodeText(std::string_view s, bool settle, bool alt);
  // Inside a bracketed paste: text up to the end marker.
  std::size_t decodePasted(std::string_view s, bool settle);
  void push(std::optional<Key> key, bool pasted = false);
  void noteMouse(const MouseReport& report);
  // A keypad key by what it types with Num Lock on ('0'-'9', '.', '+', 13 ...).
  void pushKeypad(char key, int modifiers);
  // Keypad 5 sent as the keypad's centre key (Begin), as with the keyboard's own Num Lock off.
  void pushKeypadCentre(int modifiers);

  std::string pending_;
  Micros pendingSince_ = 0;
  std::deque<Decoded> keys_;
  std::optional<MouseReport> mouse_;
  std::uint64_t mousePresses_ = 0;
  MouseReport lastPress_;
  std::optional<bool> keypadNumLock_;
  bool lineFeedIsKeypadEnter_ = false;
  bool escapeBeforeSequenceIsAlt_ = true;
  bool inPaste_ = false;
};

// --- The key tables, shared with the tests (the named keys: platform/pc_keys.hpp) ---

// The PC key for a character typed with modifiers, or nothing.
std::optional<Key> pcKeyForCharacter(char32_t c, int modifiers);
// The key typed with Alt added: Alt with a function key, a letter or a digit;
// nothing for the keys that have no Alt form on the PC.
std::optional<Key> altForm(Key key);

}  // namespace console::platform::terminal
