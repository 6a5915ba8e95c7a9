#include "platform/terminal/lock_keys.hpp"

#include <linux/kd.h>
#include <sys/ioctl.h>

namespace console::platform::terminal {

Key applyCapsLock(Key key, std::uint8_t shiftState) {
  if ((shiftState & capsLockBit) == 0 || key.character == 0) return key;
  const std::uint8_t c = key.character;
  if (c >= 'a' && c <= 'z') key.character = static_cast<std::uint8_t>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') key.character = static_cast<std::uint8_t>(c - 'A' + 'a');
  return key;
}

unsigned char kernelLockFlags(std::uint8_t shiftState) {
  unsigned char flags = 0;
  if (shiftState & scrollLockBit) flags |= K_SCROLLLOCK;
  if (shiftState & numLockBit) flags |= K_NUMLOCK;
  if (shiftState & capsLockBit) flags |= K_CAPSLOCK;
  return flags;
}

LockKeys::LockKeys(int fd) : fd_(fd) {
  char type = 0;
  virtualConsole_ = ioctl(fd_, KDGKBTYPE, &type) == 0;
}

void LockKeys::set(std::uint8_t shiftState) {
  shiftState_ = shiftState;
  if (!virtualConsole_) return;
  // The high half of the kernel's byte holds the default flags; keep them.
  unsigned char current = 0;
  const unsigned char defaults = ioctl(fd_, KDGKBLED, &current) == 0 ? (current & 0xF0) : 0;
  const unsigned char flags = kernelLockFlags(shiftState);
  realLocks_ = ioctl(fd_, KDSKBLED, static_cast<unsigned long>(defaults | flags)) == 0;
  // Without leave to set the locks themselves, at least the LEDs show them.
  if (!realLocks_) ioctl(fd_, KDSETLED, static_cast<unsigned long>(flags));
}

}  // namespace console::platform::terminal
