// Caps Lock applied to typed letters where the terminal cannot hold the lock
// state itself, and the kernel's lock flags where it can.
#include <gtest/gtest.h>
#include <linux/kd.h>

#include "platform/terminal/lock_keys.hpp"

namespace {

using console::platform::Key;
using namespace console::platform::terminal;

TEST(LockKeys, CapsLockSwapsTheCaseOfLettersOnly) {
  struct Case {
    std::uint8_t shiftState;
    Key typed, seen;
  };
  const Case cases[] = {
      {0x40, {'a', 0}, {'A', 0}}, {0x40, {'z', 0}, {'Z', 0}}, {0x40, {'Q', 0}, {'q', 0}}, {0x40, {'1', 0}, {'1', 0}},
      {0x40, {'[', 0}, {'[', 0}}, {0x40, {130, 0}, {130, 0}}, {0x40, {0, 30}, {0, 30}},   {0x40, {1, 0}, {1, 0}},
      {0x60, {'m', 0}, {'M', 0}}, {0x20, {'m', 0}, {'m', 0}}, {0x00, {'M', 0}, {'M', 0}}, {0xBF, {'k', 0}, {'k', 0}},
  };
  for (const Case& c : cases) {
    const Key out = applyCapsLock(c.typed, c.shiftState);
    EXPECT_EQ(out, c.seen) << "state " << int(c.shiftState) << " key " << int(c.typed.character) << "/"
                           << int(c.typed.scan) << " gave " << int(out.character);
  }
}

TEST(LockKeys, TheKernelFlagsFollowTheShiftStateByte) {
  EXPECT_EQ(kernelLockFlags(96), K_CAPSLOCK | K_NUMLOCK);
  EXPECT_EQ(kernelLockFlags(64), K_CAPSLOCK);
  EXPECT_EQ(kernelLockFlags(0x10), K_SCROLLLOCK);
  EXPECT_EQ(kernelLockFlags(0x8F), 0) << "shift keys held and Insert are no locks";
}

TEST(LockKeys, OutsideAVirtualConsoleTheByteIsKeptAndApplied) {
  LockKeys locks(-1);  // no terminal at all: certainly not a virtual console
  EXPECT_FALSE(locks.onVirtualConsole());
  EXPECT_EQ(locks.apply(Key{'p', 0}), (Key{'p', 0}));
  locks.set(64);
  EXPECT_EQ(locks.apply(Key{'p', 0}), (Key{'P', 0}));
  locks.set(0);
  EXPECT_EQ(locks.apply(Key{'p', 0}), (Key{'p', 0}));
}

}  // namespace
