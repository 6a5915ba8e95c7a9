// The keyboard's lock states. On a Linux virtual console they are the real ones
// (the kernel then applies Caps Lock to typing, and the LEDs follow); in any
// other terminal the byte is kept and Caps Lock is applied here to the letters
// typed into the program.
#pragma once

#include <cstdint>

#include "platform/platform.hpp"

namespace console::platform::terminal {

// Caps Lock swaps the case of letters, as on the PC (Shift with Caps Lock gives small letters).
Key applyCapsLock(Key key, std::uint8_t shiftState);

// The kernel's lock flags for the PC shift-state byte: Scroll 1, Num 2, Caps 4.
unsigned char kernelLockFlags(std::uint8_t shiftState);

class LockKeys {
 public:
  // fd: the terminal; whether it is a Linux virtual console is asked once.
  explicit LockKeys(int fd);
  void set(std::uint8_t shiftState);
  Key apply(Key key) const { return realLocks_ ? key : applyCapsLock(key, shiftState_); }
  bool onVirtualConsole() const { return virtualConsole_; }

 private:
  int fd_;
  bool virtualConsole_ = false;
  bool realLocks_ = false;  // the kernel holds the state and applies it
  std::uint8_t shiftState_ = 0;
};

}  // namespace console::platform::terminal
