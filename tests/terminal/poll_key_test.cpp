// Every key of the PC keyboard table, written into a pseudo-terminal as a
// terminal sends it, comes out of the console's pollKey as its key string; the
// keypad's keys as the console's Num Lock has them.
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>

#include "console/console.hpp"
#include "key_tables.hpp"
#include "platform/terminal/terminal_platform.hpp"
#include "pseudo_terminal.hpp"
#include "support/clock_waits.hpp"

namespace {

using console::Console;
using console::KeyString;
using namespace console::platform::terminal;

KeyString keyString(console::platform::Key key) {
  if (key.character != 0) return KeyString(1, static_cast<char>(key.character));
  return KeyString{'\0', static_cast<char>(key.scan)};
}

std::string describe(const KeyString& k) {
  std::string out;
  for (char c : k) out += std::to_string(static_cast<unsigned char>(c)) + " ";
  return out;
}

// Writes the bytes as typed and polls until a key comes; what the console
// writes meanwhile is added to `written`.
KeyString typeAndPoll(Pty& pty, Console& con, const std::string& bytes, std::string& written) {
  using Clock = std::chrono::steady_clock;
  pty.send(bytes);
  KeyString got;
  // Each empty poll sleeps until input or the next clock tick. Once the console
  // has read every byte and held the last of them well past its Esc and answer
  // timeouts, no key can come any more: a dropped key fails within a second.
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  bool drained = false;
  Clock::time_point allRead;
  while (got.empty() && Clock::now() < deadline) {
    got = con.pollKey();
    con.secondsSinceMidnight();  // a loop that sees time: its waits end at ticks too
    written += pty.output();
    int unread = 0;
    ::ioctl(pty.slave, FIONREAD, &unread);
    if (unread > 0) {
      drained = false;
    } else if (!drained) {
      drained = true;
      allRead = Clock::now();
    } else if (Clock::now() - allRead > std::chrono::milliseconds(750)) {
      break;
    }
  }
  return got;
}

TEST(TerminalKeys, EveryKeyOfTheTableReachesPollKeyAsItsKeyString) {
  Pty pty;
  Console con(std::make_unique<TerminalPlatform>(pty.slave, pty.slave, TerminalOptions{}));
  std::vector<terminal_testing::Sent> keys = terminal_testing::xtermKeys();
  for (auto& sent : terminal_testing::linuxAndRxvtKeys()) keys.push_back(sent);
  std::string written;
  for (const auto& sent : keys) {
    EXPECT_EQ(describe(typeAndPoll(pty, con, sent.bytes, written)), describe(keyString(sent.expected))) << sent.name;
  }
  EXPECT_TRUE(con.pollKey().empty()) << "nothing left over";
}

// What pollKey gives for a keypad key: a dropped key is followed by "!", which comes instead.
KeyString expectedFromKeypad(std::optional<console::platform::Key> key) {
  if (!key || (key->character == 0 && key->scan == console::scan::keypadCentre)) return "!";
  return keyString(*key);
}

TEST(TerminalKeys, KeypadKeysReachPollKeyAsTheConsolesNumLockHasThem) {
  Pty pty;
  Console con(std::make_unique<TerminalPlatform>(pty.slave, pty.slave, TerminalOptions{}));
  const auto keypad = terminal_testing::keypadKeys();
  std::string written;
  auto typeAll = [&](auto expectedOf, const char* state) {
    for (const auto& sent : keypad) {
      const KeyString expected = expectedFromKeypad(expectedOf(sent));
      const std::string bytes = sent.bytes + (expected == "!" ? "!" : "");
      EXPECT_EQ(describe(typeAndPoll(pty, con, bytes, written)), describe(expected)) << sent.name << " " << state;
    }
  };
  written += pty.output();
  EXPECT_NE(written.find("\x1b="), std::string::npos) << "application keypad asked for from the start";
  typeAll([](const auto& sent) { return sent.unset; }, "before Num Lock is set");
  con.setLockKeys(0x20);
  typeAll([](const auto& sent) { return std::optional(sent.on); }, "with Num Lock on");
  con.setLockKeys(0x40);  // Caps Lock alone
  typeAll([](const auto& sent) { return std::optional(sent.off); }, "with Num Lock off");
  EXPECT_TRUE(con.pollKey().empty()) << "nothing left over";
}

}  // namespace
