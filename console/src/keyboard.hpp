// The keyboard as the console's parts read it: the look-ahead key first, then
// the platform's keys with the unreportable extended keys already dropped.
#pragma once

#include <optional>

#include "console_state.hpp"

namespace console {

// Exit code of a program stopped by Ctrl-C or Ctrl-Break during an entry (as a
// shell reports a program ended by an interrupt).
inline constexpr int breakExitCode = 130;

// An extended key (character code 0) with this scan code is one the console reports.
bool isReportedScanCode(std::uint8_t scan);
inline bool isCtrlBreak(const platform::Key& key) { return key.character == 0 && key.scan == 0; }

// The next key, or nothing; never waits. Ctrl-Break is passed on for the
// entry editor to act on; unknown extended keys never come out.
std::optional<platform::Key> takeKeyboardKey(ConsoleState& s);

}  // namespace console
