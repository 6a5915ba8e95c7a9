// Under tmux and GNU screen, known by their variables or by TERM, Esc pressed
// just before an arrow comes in the same read as the arrow: it is Esc, then
// the arrow, where elsewhere it is rxvt's Alt with the arrow (no PC key).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cctype>
#include <string>

#include "console/console.hpp"
#include "platform/terminal/terminal_platform.hpp"
#include "support/pty_child.hpp"

namespace {

using console::Console;
using namespace console::platform::terminal;
using terminal_testing::PtyChild;

struct Case {
  const char* variable;
  const char* value;
  const char* keys;  // what pollKey gives, as codes, up to the "q" that ends it
};

class MultiplexerKeys : public testing::TestWithParam<Case> {};

TEST_P(MultiplexerKeys, EscBeforeAnArrowInOneRead) {
  const Case c = GetParam();
  PtyChild child([&c] {
    ::unsetenv("TMUX");
    ::unsetenv("STY");
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv(c.variable, c.value, 1);
    Console con(std::make_unique<TerminalPlatform>(0, 1, TerminalOptions::fromEnvironment()));
    return con.run([](Console& console) {
      console.clearScreen();
      console.printString("KEYS");
      std::string seen;
      for (;;) {
        const console::KeyString key = console.pollKey();
        if (key.empty()) continue;
        if (key == "q") break;
        for (char k : key) seen += std::to_string(static_cast<unsigned char>(k)) + ",";
        seen += " ";
      }
      console.printString("SEEN[" + seen + "]");
    });
  });
  ASSERT_TRUE(child.waitFor("KEYS"));
  child.send("\x1b\x1b[A");
  child.send("q");
  EXPECT_TRUE(child.waitFor(std::string("SEEN[") + c.keys + "]")) << c.variable << "=" << c.value;
  EXPECT_TRUE(WIFEXITED(child.waitForEnd()));
}

INSTANTIATE_TEST_SUITE_P(
    Environments, MultiplexerKeys,
    testing::Values(Case{"TMUX", "/tmp/tmux-0/default,1,0", "27, 0,72, "}, Case{"STY", "1234.pts-0.host", "27, 0,72, "},
                    Case{"TERM", "screen-256color", "27, 0,72, "}, Case{"TERM", "tmux-256color", "27, 0,72, "},
                    Case{"TERM", "rxvt-unicode-256color", ""}),
    [](const auto& test) {
      std::string name = std::string(test.param.variable) + "_" + test.param.value;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

}  // namespace
