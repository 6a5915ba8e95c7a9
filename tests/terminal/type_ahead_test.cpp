// Keys typed ahead in a terminal: the backend keeps at most 15, as the PC's
// keyboard did; what comes while they wait is lost, not kept in the terminal.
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

std::string takeAll(TerminalPlatform& platform) {
  std::string got;
  while (const auto key = platform.takeKey()) got += static_cast<char>(key->character);
  return got;
}

TEST(TerminalTypeAhead, FifteenKeysWaitAndTheRestAreLost) {
  Pty pty;
  TerminalPlatform platform(pty.slave, pty.slave, TerminalOptions{});
  typeAndWait(pty, "abcdefghijklmnopqrst");
  EXPECT_EQ(takeAll(platform), "abcdefghijklmno");
  pty.output();
}

TEST(TerminalTypeAhead, AKeyTakenMakesRoomForOneMore) {
  Pty pty;
  TerminalPlatform platform(pty.slave, pty.slave, TerminalOptions{});
  typeAndWait(pty, "abcdefghijklmno");
  const auto first = platform.takeKey();
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->character, 'a');
  typeAndWait(pty, "pqrst");
  EXPECT_EQ(takeAll(platform), "bcdefghijklmnop");
  pty.output();
}

}  // namespace
