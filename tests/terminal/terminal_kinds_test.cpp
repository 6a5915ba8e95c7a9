// Which terminals the games start in: one that cannot place the cursor (TERM
// unset, "dumb", an entry without cursor addressing) gets one line saying what
// is needed and exit code 2, and no escape code; any other gets the screen.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/console.hpp"
#include "platform/terminal/terminal_platform.hpp"
#include "platform/terminal/terminfo_entry.hpp"
#include "support/pty_child.hpp"
#include "support/temp_folder.hpp"

namespace {

using console::platform::terminal::notFullScreenReason;
using console::platform::terminal::terminfoAddressesCursor;
using terminal_testing::PtyChild;

// A terminfo directory of its own with entries compiled by tic: a printing
// terminal with no cursor addressing, and one that has it.
class OwnTerminfo {
 public:
  OwnTerminfo() {
    const std::string source = dir() + "/entries.src";
    std::ofstream(source) << "printer-nocup|a terminal that only prints,\n\tam, cols#80, bel=^G, cr=\\r, cud1=\\n,\n"
                          << "glass-cup|a terminal that places its cursor,\n\tcols#80, lines#25, "
                             "cup=\\E[%i%p1%d;%p2%dH, clear=\\E[H\\E[2J,\n";
    const std::string command = "tic -x -o " + dir() + " " + source + " 2>/dev/null";
    compiled_ = std::system(command.c_str()) == 0;
  }
  std::string dir() const { return dir_.string(); }
  bool compiled() const { return compiled_; }

 private:
  testing_support::TempFolder dir_{"terminfo"};
  bool compiled_ = false;
};

TEST(TerminalKinds, TheTerminfoEntryTellsWhetherTheCursorCanBePlaced) {
  OwnTerminfo terminfo;
  ASSERT_TRUE(terminfo.compiled()) << "tic";
  setenv("TERMINFO", terminfo.dir().c_str(), 1);
  EXPECT_EQ(terminfoAddressesCursor("printer-nocup"), false);
  EXPECT_EQ(terminfoAddressesCursor("glass-cup"), true);
  EXPECT_EQ(terminfoAddressesCursor("xterm"), true) << "from the system's own database";
  EXPECT_EQ(terminfoAddressesCursor("dumb"), false);
  EXPECT_EQ(terminfoAddressesCursor("no-such-terminal-here"), std::nullopt);
  EXPECT_EQ(terminfoAddressesCursor("../x/xterm"), std::nullopt) << "a name, not a path";
  EXPECT_EQ(notFullScreenReason(nullptr), "TERM is not set");
  EXPECT_EQ(notFullScreenReason(""), "TERM is not set");
  EXPECT_EQ(notFullScreenReason("dumb"), "TERM=dumb cannot move the cursor");
  EXPECT_EQ(notFullScreenReason("printer-nocup"), "TERM=printer-nocup cannot move the cursor");
  EXPECT_EQ(notFullScreenReason("glass-cup"), std::nullopt);
  // A terminal newer than this machine's list (kitty's own entry, say) is let in.
  EXPECT_EQ(notFullScreenReason("no-such-terminal-here"), std::nullopt);
  unsetenv("TERMINFO");
}

TEST(TerminalKinds, AProgramOnATerminalThatCannotPlaceTheCursorSaysSoInOneLineAndEndsWithCodeTwo) {
  OwnTerminfo terminfo;
  ASSERT_TRUE(terminfo.compiled()) << "tic";
  struct Case {
    const char* term;  // nullptr: unset
    bool fullScreen;
    const char* said;
  };
  const Case cases[] = {
      {nullptr, false, "needs a full-screen terminal (TERM is not set)"},
      {"dumb", false, "needs a full-screen terminal (TERM=dumb cannot move the cursor)"},
      {"printer-nocup", false, "(TERM=printer-nocup cannot move the cursor)"},
      {"glass-cup", true, nullptr},
      {"xterm", true, nullptr},
      {"no-such-terminal-here", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term ? c.term : "TERM unset");
    const std::string dir = terminfo.dir();
    PtyChild child([&c, &dir] {
      if (c.term) {
        setenv("TERM", c.term, 1);
      } else {
        unsetenv("TERM");
      }
      setenv("TERMINFO", dir.c_str(), 1);
      dup2(1, 2);  // the message shows on the terminal the test reads
      return console::runProgram([](console::Console& con) { con.printString("SHOWN"); });
    });
    const int status = child.waitForEnd();
    ASSERT_TRUE(WIFEXITED(status));
    const std::string& out = child.output();
    if (c.fullScreen) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      EXPECT_TRUE(child.screenContains("SHOWN"));
      EXPECT_NE(out.find('\x1b'), std::string::npos);
      continue;
    }
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(out.find(c.said), std::string::npos) << out;
    EXPECT_EQ(out.find("SHOWN"), std::string::npos);
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << "no escape code";
    EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line";
  }
}

}  // namespace

namespace {

TEST(TerminalKinds, OnlyGnuScreenIsTakenForATerminalThatErasesInItsOwnColours) {
  struct Case {
    const char* term;
    const char* sty;
    const char* tmux;
    bool eraseInColour;
  };
  const Case cases[] = {
      {"xterm-256color", nullptr, nullptr, true},
      {"screen", "1234.pts-0.host", nullptr, false},
      {"screen.xterm-256color", "1234.pts-0.host", nullptr, false},
      {"screen-256color", nullptr, nullptr, false},  // screen reached through su or ssh, STY lost
      {"screen", nullptr, "/tmp/tmux-0/default,1,0", true},
      {"tmux-256color", nullptr, "/tmp/tmux-0/default,1,0", true},
      {"rxvt-unicode-256color", nullptr, nullptr, true},
  };
  const char* term = std::getenv("TERM");
  const std::string termBefore = term ? term : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    setenv("TERM", c.term, 1);
    c.sty ? setenv("STY", c.sty, 1) : unsetenv("STY");
    c.tmux ? setenv("TMUX", c.tmux, 1) : unsetenv("TMUX");
    const auto options = console::platform::terminal::TerminalOptions::fromEnvironment();
    EXPECT_EQ(options.eraseInColour, c.eraseInColour);
    // rxvt-unicode cannot set its own cursor colour back: it is left alone there.
    EXPECT_EQ(options.cursorColour, std::string(c.term).rfind("rxvt", 0) != 0);
  }
  unsetenv("STY");
  unsetenv("TMUX");
  term ? setenv("TERM", termBefore.c_str(), 1) : unsetenv("TERM");
}

}  // namespace
