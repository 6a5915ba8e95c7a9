// The keys of the PC keyboard table as terminals send them: xterm's forms
// produced by libvterm, the Linux console's and rxvt's written out.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace terminal_testing {

struct Sent {
  std::string name;
  std::string bytes;
  console::platform::Key expected;
};

inline console::platform::Key ext(int scan) { return {0, static_cast<std::uint8_t>(scan)}; }
inline console::platform::Key chr(int code) { return {static_cast<std::uint8_t>(code), 0}; }

std::vector<Sent> xtermKeys();
std::vector<Sent> linuxAndRxvtKeys();

// One terminal's own forms, with the keypad in the mode named (numeric, as a
// program finds it, or application, as the console sets it with Num Lock),
// from its terminfo entry and its documentation. A key expected as {0, 0}
// (which no terminal sends: it is Ctrl-Break) is one the PC has no code for,
// dropped.
struct TerminalKeys {
  std::string terminal;
  bool applicationKeypad;
  std::vector<Sent> keys;
};
std::vector<TerminalKeys> terminalKeys();

// A keypad key as a terminal sends it in application keypad mode, and what it
// types: before the console has set Num Lock (nothing for a dropped key), with
// the console's Num Lock on, and with it off.
struct SentKeypad {
  std::string name;
  std::string bytes;
  std::optional<console::platform::Key> unset;
  console::platform::Key on, off;
};

std::vector<SentKeypad> keypadKeys();

}  // namespace terminal_testing
