// Keys typed ahead in a terminal: keys pressed one after another while the
// program takes none are kept at most 15, as the PC's keyboard did, and what
// comes while they wait is lost, not kept in the terminal. Keys that arrive
// together (a paste, one read with more keys than there is room for) are typed
// in full, as room frees.
#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/terminal/terminal_platform.hpp"
#include "pseudo_terminal.hpp"

namespace {

using console::platform::terminal::TerminalOptions;
using console::platform::terminal::TerminalPlatform;

// Types the bytes and waits until the terminal holds them for the program to read.
void typeAndWait(const Pty& pty, const std::string& bytes) {
  int before = 0;
  ioctl(pty.slave, FIONREAD, &before);
  pty.send(bytes);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int waiting = 0;
  while (ioctl(pty.slave, FIONREAD, &waiting) == 0 && waiting < before + static_cast<int>(bytes.size()) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Each key in a read of its own, as keys pressed apart come: the platform
// reads it (a wait that ends at once) and takes none.
void typeApart(const Pty& pty, TerminalPlatform& platform, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    typeAndWait(pty, key);
    platform.waitForActivity(platform.now());
  }
}

std::vector<std::string> each(const std::string& text) {
  std::vector<std::string> keys;
  for (char c : text) keys.emplace_back(1, c);
  return keys;
}

std::string takeAll(TerminalPlatform& platform) {
  std::string got;
  while (const auto key = platform.takeKey()) {
    got += key->character != 0 ? std::string(1, static_cast<char>(key->character)) : "^" + std::to_string(key->scan);
  }
  return got;
}

TEST(TerminalTypeAhead, FifteenKeysPressedApartWaitAndTheRestAreLost) {
  Pty pty;
  TerminalPlatform platform(pty.slave, pty.slave, TerminalOptions{});
  typeApart(pty, platform, each("abcdefghijklmnopqrst"));
  EXPECT_EQ(takeAll(platform), "abcdefghijklmno");
  pty.output();
}

TEST(TerminalTypeAhead, AKeyTakenMakesRoomForOneMore) {
  Pty pty;
  TerminalPlatform platform(pty.slave, pty.slave, TerminalOptions{});
  typeApart(pty, platform, each("abcdefghijklmno"));
  const auto first = platform.takeKey();
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->character, 'a');
  typeApart(pty, platform, each("pqrst"));
  EXPECT_EQ(takeAll(platform), "bcdefghijklmnop");
  pty.output();
}

TEST(TerminalTypeAhead, AHundredHeldArrowsLeaveFifteenWaiting) {
  Pty pty;
  TerminalPlatform platform(pty.slave, pty.slave, TerminalOptions{});
  // An arrow held down repeats about every 30 ms: each repeat comes in a read of its own.
  typeApart(pty, platform, std::vector<std::string>(100, "\x1b[C"));
  std::string fifteen;
  for (int i = 0; i < 15; ++i) fifteen += "^77";
  EXPECT_EQ(takeAll(platform), fifteen);
  pty.output();
}

TEST(TerminalTypeAhead, KeysInOneReadThatDoNotFitAreTypedInFullInOrder) {
  Pty pty;
  TerminalPlatform platform(pty.slave, pty.slave, TerminalOptions{});
  const std::string forty = "The quick brown fox jumps over the lazy\r";
  typeAndWait(pty, forty);
  EXPECT_EQ(takeAll(platform), forty);
  // With ten keys waiting, a read of six more is more than there is room for.
  typeApart(pty, platform, each("0123456789"));
  typeAndWait(pty, "abcdef");
  platform.waitForActivity(platform.now());
  EXPECT_EQ(takeAll(platform), "0123456789abcdef");
  pty.output();
}

TEST(TerminalTypeAhead, ABracketedPasteIsTypedInFullWithItsLineBreaksAsEnter) {
  Pty pty;
  TerminalPlatform platform(pty.slave, pty.slave, TerminalOptions{});
  EXPECT_NE(pty.output().find("\x1b[?2004h"), std::string::npos) << "bracketed paste asked for";
  // Three keys pressed, then a paste of more than the room left, in reads of
  // its own: markers, escape sequences and control characters other than tab
  // and the line breaks are no part of it.
  typeApart(pty, platform, each("xyz"));
  typeAndWait(pty, "\x1b[200~line one\r\nline\ttwo\n\x03\x1b[A");
  platform.waitForActivity(platform.now());
  typeAndWait(pty, "end\r\x1b[20");
  platform.waitForActivity(platform.now());
  typeAndWait(pty, "1~\x1b[D");
  platform.waitForActivity(platform.now());
  EXPECT_EQ(takeAll(platform), "xyzline one\rline\ttwo\r[Aend\r^75") << "after the paste, keys again";
  // A short paste is text too, though it would fit: its line break is Enter, not Ctrl-J.
  typeAndWait(pty, "\x1b[200~ok\n\x1b[201~\n");
  platform.waitForActivity(platform.now());
  EXPECT_EQ(takeAll(platform), "ok\r\n");
  pty.output();
}

TEST(TerminalTypeAhead, FourThousandKeysPastedArriveWhole) {
  Pty pty;
  TerminalPlatform platform(pty.slave, pty.slave, TerminalOptions{});
  std::string text;
  for (int i = 0; i < 4096; ++i) text += static_cast<char>('a' + i % 26);
  typeAndWait(pty, "\x1b[200~" + text.substr(0, 2000));
  platform.waitForActivity(platform.now());
  typeAndWait(pty, text.substr(2000) + "\x1b[201~");
  platform.waitForActivity(platform.now());
  EXPECT_EQ(takeAll(platform), text);
  pty.output();
}

}  // namespace
