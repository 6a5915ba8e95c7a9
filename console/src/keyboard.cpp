// Key polling with PC scan codes, the one-key look-ahead and the lock keys.
#include "keyboard.hpp"

namespace console {

bool isReportedScanCode(std::uint8_t scan) {
  const auto in = [scan](int first, int last) { return scan >= first && scan <= last; };
  return scan == 3                    // Ctrl-2, the NUL character
         || scan == 15                // Shift-Tab
         || in(16, 25)                // Alt-Q to Alt-P
         || in(30, 38)                // Alt-A to Alt-L
         || in(44, 50)                // Alt-Z to Alt-M
         || in(59, 68)                // F1 to F10
         || in(71, 73)                // Home, Up, PgUp
         || scan == 75 || scan == 77  // Left, Right
         || in(79, 83)                // End, Down, PgDn, Ins, Del
         || in(84, 113)               // Shift-, Ctrl-, Alt-F1 to F10
         || in(114, 119)              // Ctrl-PrtSc, Ctrl-Left, Ctrl-Right, Ctrl-End, Ctrl-PgDn, Ctrl-Home
         || in(120, 131)              // Alt-1 to Alt-0, Alt-minus, Alt-equals
         || scan == 132               // Ctrl-PgUp
         || in(133, 140);             // F11, F12 and their Shift, Ctrl, Alt forms
}

std::optional<platform::Key> takeKeyboardKey(ConsoleState& s) {
  if (s.keyboard.lookAhead) {
    const platform::Key key = *s.keyboard.lookAhead;
    s.keyboard.lookAhead.reset();
    return key;
  }
  while (const std::optional<platform::Key> key = s.platform->takeKey()) {
    if (key->character != 0 || isCtrlBreak(*key) || isReportedScanCode(key->scan)) return key;
  }
  return std::nullopt;
}

KeyString Console::pollKey() {
  ConsoleState& s = *s_;
  for (;;) {
    const std::optional<platform::Key> key = takeKeyboardKey(s);
    if (!key) {
      pollFoundNothing(s, PollSees::keysOnly);
      return {};
    }
    if (isCtrlBreak(*key)) continue;  // not a key for a poll
    pollFoundSomething(s);
    if (key->character != 0) return KeyString(1, static_cast<char>(key->character));
    return KeyString{'\0', static_cast<char>(key->scan)};
  }
}

void Console::setLockKeys(std::uint8_t shiftState) {
  noteWork(*s_);
  s_->keyboard.shiftState = shiftState;
  s_->platform->setLockKeys(shiftState);
}

std::uint8_t Console::lockKeys() const { return s_->keyboard.shiftState; }

}  // namespace console
