// Every key of the PC keyboard table, written into a pseudo-terminal as a
// terminal sends it, comes out of the console's pollKey as its key string.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include "console/console.hpp"
#include "key_tables.hpp"
#include "platform/terminal/terminal_platform.hpp"

namespace {

using console::Console;
using console::KeyString;
using namespace console::platform::terminal;

struct Pty {
  int master = -1, slave = -1;
  Pty() {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  }
  ~Pty() {
    close(master);
    close(slave);
  }
  // The console's output is read away, so that it never fills the terminal.
  void drain() const {
    char buffer[4096];
    while (read(master, buffer, sizeof buffer) > 0) {
    }
  }
};

KeyString keyString(console::platform::Key key) {
  if (key.character != 0) return KeyString(1, static_cast<char>(key.character));
  return KeyString{'\0', static_cast<char>(key.scan)};
}

std::string describe(const KeyString& k) {
  std::string out;
  for (char c : k) out += std::to_string(static_cast<unsigned char>(c)) + " ";
  return out;
}

TEST(TerminalKeys, EveryKeyOfTheTableReachesPollKeyAsItsKeyString) {
  Pty pty;
  Console con(std::make_unique<TerminalPlatform>(pty.slave, pty.slave, TerminalOptions{}));
  std::vector<terminal_testing::Sent> keys = terminal_testing::xtermKeys();
  for (auto& sent : terminal_testing::linuxAndRxvtKeys()) keys.push_back(sent);
  for (const auto& sent : keys) {
    ASSERT_EQ(write(pty.master, sent.bytes.data(), sent.bytes.size()), static_cast<ssize_t>(sent.bytes.size()));
    KeyString got;
    // Each empty poll sleeps until input or the next clock tick; a key that never
    // comes ends the test after a few seconds of ticks.
    for (int polls = 0; polls < 400 && got.empty(); ++polls) {
      got = con.pollKey();
      pty.drain();
    }
    EXPECT_EQ(describe(got), describe(keyString(sent.expected))) << sent.name;
  }
  EXPECT_TRUE(con.pollKey().empty()) << "nothing left over";
}

}  // namespace
