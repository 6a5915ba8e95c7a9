// Programs run on a pseudo-terminal with the terminal backend: every way out
// hands the terminal back (modes, cursor, colours), keys arrive through pollKey
// as PC key strings, resizes are followed, and a program without a terminal
// says so and stops.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "platform/terminal/terminal_platform.hpp"
#include "support/pty_child.hpp"
#include "support/temp_folder.hpp"

namespace {

using console::Console;
using namespace console::platform::terminal;
using terminal_testing::PtyChild;
using terminal_testing::VirtualTerminal;

// Runs inside the pseudo-terminal's child, on its standard input and output. Default options, not
// those read from the environment, keep the results the same whatever terminal the tests are
// started from. The value of run becomes the child's exit code, which the tests read with
// WEXITSTATUS.
int runOnTerminal(const std::function<void(Console&)>& program) {
  Console con(std::make_unique<TerminalPlatform>(0, 1, TerminalOptions{}));
  return con.run(program);
}

// pollKey does not wait: an empty string means no key yet. The key that ends the loop is consumed,
// so the "x" a test sends to get past READY never reaches the code that follows.
void waitForAnyKey(Console& c) {
  while (c.pollKey().empty()) {
  }
}

// A program that shows a line and waits for a key, then does what it is told.
std::function<int()> readyThen(std::function<void(Console&)> after) {
  // Captured by value, since the returned function is called after this one has ended and its
  // parameter is gone.
  return [after] {
    return runOnTerminal([after](Console& c) {
      c.clearScreen();
      c.locate(5, 3);
      c.setColor(14, 1);
      c.printString("READY");
      c.setColor(7, 0);
      waitForAnyKey(c);
      after(c);
    });
  };
}

// The terminal's settings as "stty -g" prints them.
std::string sttySettings(const termios& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%x:%x:%x:%x", static_cast<unsigned>(t.c_iflag), static_cast<unsigned>(t.c_oflag),
                static_cast<unsigned>(t.c_cflag), static_cast<unsigned>(t.c_lflag));
  std::string out = text;
  // The control characters belong in the comparison too: raw mode commonly changes VMIN and VTIME,
  // which are kept here and not in the four flag words.
  for (const cc_t c : t.c_cc) {
    std::snprintf(text, sizeof text, ":%x", static_cast<unsigned>(c));
    out += text;
  }
  return out;
}

// Just the start of the sequence, so a search finds it whatever colour follows. The reset below
// begins with ]112 and does not contain this text, so the two searches cannot take one for the
// other.
constexpr std::string_view cursorColourSet = "\x1b]12;";
constexpr std::string_view cursorColourReset = "\x1b]112\x07";

// Call this once the child has ended: it looks at the final modes, the emulated screen and all the
// bytes written. lastScreen is a text that must still be showing, for programs whose last screen
// is not READY. A failed ASSERT leaves this helper but not the calling test.
void expectHandedBack(PtyChild& child, std::string_view lastScreen = "READY") {
  const termios now = child.modes(), before = child.modesBefore();
  EXPECT_EQ(sttySettings(now), sttySettings(before)) << "line editing, echo and signals are back";
  EXPECT_TRUE(child.screen().cursorVisible());
  EXPECT_EQ(child.screen().cursorShape(), VTERM_PROP_CURSORSHAPE_BLOCK) << "the terminal's own shape (reset)";
  const std::string& out = child.output();
  EXPECT_NE(out.find("\x1b[0 q"), std::string::npos);
  EXPECT_NE(out.find("\x1b[?1002l"), std::string::npos);
  // A program that was stopped and continued writes these pairs more than once, so what counts is
  // the order of the last "on" and the last "off". A program that never turned the mode on passes
  // as well, as long as the "off" was written.
  const std::size_t pasteOff = out.rfind("\x1b[?2004l");
  ASSERT_NE(pasteOff, std::string::npos) << "pastes no longer bracketed";
  const std::size_t pasteOn = out.rfind("\x1b[?2004h");
  EXPECT_TRUE(pasteOn == std::string::npos || pasteOn < pasteOff);
  const std::size_t numericKeypad = out.rfind("\x1b>");
  ASSERT_NE(numericKeypad, std::string::npos) << "the keypad types digits again";
  const std::size_t applicationKeypad = out.rfind("\x1b=");
  EXPECT_TRUE(applicationKeypad == std::string::npos || applicationKeypad < numericKeypad);
  EXPECT_NE(out.rfind("\x1b[0m"), std::string::npos);
  ASSERT_NE(out.find(cursorColourSet), std::string::npos) << "the cursor's colour was set";
  const std::size_t reset = out.rfind(cursorColourReset);
  ASSERT_NE(reset, std::string::npos) << "the terminal's own cursor colour is back";
  // The last setting of the colour has to come before the last reset; a colour sent again during
  // the restore would stay with the shell.
  EXPECT_LT(out.rfind(cursorColourSet), reset);
  // Leaving the alternate screen would bring back what was there before the program and take its
  // last screen away.
  EXPECT_EQ(out.find("\x1b[?1049h"), std::string::npos) << "no alternate screen";
  EXPECT_TRUE(child.screenContains(lastScreen)) << "the last screen stays";
}

TEST(TerminalSession, ANormalEndLeavesTheScreenAndTheCursorWhereTheConsoleHadIt) {
  PtyChild child(readyThen([](Console& c) {
    c.locate(24, 1);
    c.printString("The end", console::PrintEnd::stay);
  }));
  ASSERT_TRUE(child.waitFor("READY"));
  EXPECT_FALSE(child.screen().cursorVisible()) << "hidden while the program runs";
  // Both searches must stop at the same place: the first colour set at all is this grey, aa being
  // 170 in hexadecimal. Should neither be found, expectHandedBack still fails for want of a
  // colour.
  EXPECT_EQ(child.output().find(cursorColourSet), child.output().find("\x1b]12;rgb:aa/aa/aa\x07"))
      << "the cursor in the PC's light grey";
  EXPECT_EQ(child.output().find(cursorColourReset), std::string::npos);
  EXPECT_NE(child.modes().c_lflag, child.modesBefore().c_lflag) << "raw while the program runs";
  child.send("x");
  const int status = child.waitForEnd();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  expectHandedBack(child);
  EXPECT_NE(child.output().find("\x1b="), std::string::npos)
      << "the keypad in application mode without a Num Lock set, so that keypad Enter is Enter";
  EXPECT_NE(child.output().find("\x1b[?2004h"), std::string::npos) << "pastes bracketed while the program runs";
  EXPECT_EQ(child.screen().rowText(24), "The end");
  EXPECT_EQ(child.screen().cursorRow(), 24);
  // "The end" fills columns 1 to 7 and PrintEnd::stay leaves the cursor behind it, so the shell's
  // cursor belongs in column 8 of row 24.
  EXPECT_EQ(child.screen().cursorColumn(), 8);
}

TEST(TerminalSession, EndingSignalsHandTheTerminalBackAndStillEndTheProgram) {
  // Signals whose default action ends a process, several of them particular to Linux. The
  // real-time ones are added below as the first, one from the middle and the last of their range,
  // because their numbers are found at run time.
  std::vector<int> signals = {SIGTERM, SIGINT,  SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,  SIGVTALRM,
                              SIGPROF, SIGXCPU, SIGSYS, SIGTRAP, SIGIO,   SIGPWR,  SIGSTKFLT};
  signals.push_back(SIGRTMIN);
  signals.push_back(SIGRTMIN + 5);
  signals.push_back(SIGRTMAX);
  for (const int signal : signals) {
    SCOPED_TRACE(strsignal(signal));
    PtyChild child(readyThen([](Console&) {}));
    ASSERT_TRUE(child.waitFor("READY"));
    child.signal(signal);
    const int status = child.waitForEnd();
    // Death by the signal itself is required, not an exit with some code: whoever started the
    // program must still see what ended it after the terminal has been restored.
    ASSERT_TRUE(WIFSIGNALED(status)) << strsignal(signal);
    EXPECT_EQ(WTERMSIG(status), signal);
    expectHandedBack(child);
  }
}

TEST(TerminalSession, AnEndingSignalWhileHeldInATerminalTooSmallHandsTheTerminalBack) {
  for (const int signal : {SIGTERM, SIGHUP, SIGUSR1}) {
    SCOPED_TRACE(strsignal(signal));
    PtyChild child(readyThen([](Console&) {}));
    ASSERT_TRUE(child.waitFor("READY"));
    // One row short of 25, so the program is held and a notice takes the place of its picture.
    // That notice is then the last screen, which is why it is passed to expectHandedBack in place
    // of READY.
    child.resize(24, 80);
    ASSERT_TRUE(child.waitFor("make it one row taller"));
    child.signal(signal);
    const int status = child.waitForEnd();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal);
    expectHandedBack(child, "make it one row taller");
  }
}

TEST(TerminalSession, HandingBackATerminalThatReadsNothingDoesNotWaitForEver) {
  // The terminal's reader has stopped (a hung window, a pseudo-terminal nobody
  // drains) and its buffer is full: the restore that a signal or the end
  // writes gives up on the text instead of leaving the program stuck in it.
  PtyChild child([] {
    TtySession session(0, 1);
    // Filling the buffer needs a non-blocking descriptor, or the child would hang in its own loop;
    // the loop ends when write fails because no more fits. The old flags go back before restore,
    // so that restore meets the blocking descriptor a real program has.
    const int flags = fcntl(1, F_GETFL);
    fcntl(1, F_SETFL, flags | O_NONBLOCK);
    const std::string block(4096, 'x');
    while (::write(1, block.data(), block.size()) > 0) {
    }
    fcntl(1, F_SETFL, flags);
    session.restore("\x1b[24;1H");
    return 0;
  });
  // This has to come before the other checks: it shows that the child ends while its output is
  // left undrained.
  ASSERT_TRUE(child.endsWithoutReading()) << "the restore waited for the terminal for ever";
  const int status = child.waitForEnd();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Modes are set by a call on the terminal and not by bytes in its full buffer, so they must be
  // back even when the text of the restore was given up.
  EXPECT_EQ(sttySettings(child.modes()), sttySettings(child.modesBefore())) << "the modes are back";
}

TEST(TerminalSession, ACrashHandsTheTerminalBackBeforeTheProcessDies) {
  struct Crash {
    int signal;
    // A plain function pointer, which lambdas without captures convert to. Each cause runs inside
    // the console's program after the key, while the terminal is still raw.
    void (*cause)();
  };
  const Crash crashes[] = {
      {SIGSEGV, [] { std::raise(SIGSEGV); }}, {SIGABRT, [] { std::abort(); }}, {SIGFPE, [] { std::raise(SIGFPE); }}};
  for (const Crash& crash : crashes) {
    PtyChild child(readyThen([cause = crash.cause](Console&) { cause(); }));
    ASSERT_TRUE(child.waitFor("READY"));
    child.send("x");
    const int status = child.waitForEnd();
    ASSERT_TRUE(WIFSIGNALED(status)) << strsignal(crash.signal);
    EXPECT_EQ(WTERMSIG(status), crash.signal);
    expectHandedBack(child);
  }
}

// The pause lets the player read the message before the program goes. It also throws typed keys
// away, so a single "y" sent too early would be lost; waitForEndPressing is used here instead of
// one send and waitForEnd.
TEST(TerminalSession, AFatalErrorWaitsForAKeyAndHandsTheTerminalBack) {
  PtyChild child(readyThen([](Console& c) { c.fatalError(5, "locate"); }));
  ASSERT_TRUE(child.waitFor("READY"));
  child.send("x");
  ASSERT_TRUE(child.waitFor("Hit any key to return to system"));
  EXPECT_TRUE(child.screenContains("Error 05 occurred"));
  const int status = child.waitForEndPressing("y");  // keys typed during the pause are thrown away
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  expectHandedBack(child);
}

// The pen handler taken away with a touch queued used to throw out of the
// event check; anything a program lets escape ends it as a fatal error.
TEST(TerminalSession, AnExceptionThatEscapesTheProgramEndsAsAFatalErrorAndHandsTheTerminalBack) {
  // The exception's own text has to show in the parentheses, and the number 51 marks an error
  // raised outside the console's calls. From there it goes the way of any fatal error: pause, key,
  // exit code 1.
  PtyChild child(readyThen([](Console&) { throw std::runtime_error("out of pegs"); }));
  ASSERT_TRUE(child.waitFor("READY"));
  child.send("x");
  ASSERT_TRUE(child.waitFor("Hit any key to return to system"));
  EXPECT_TRUE(child.screenContains("Error 51 occurred in the program (out of pegs)"));
  const int status = child.waitForEndPressing("y");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  expectHandedBack(child);
}

TEST(TerminalSession, CtrlCInAnEntryIsABreakThatEndsTheProgram) {
  PtyChild child(readyThen([](Console& c) {
    c.locate(10, 1);
    c.inputLine("Name? ");
    c.printString("not reached");
  }));
  ASSERT_TRUE(child.waitFor("READY"));
  child.send("x");
  ASSERT_TRUE(child.waitFor("Name?"));
  // In raw mode Ctrl-C arrives as the byte 3 and not as SIGINT, so the program ends by exiting and
  // WIFEXITED holds below. The two letters before it show that a half-typed entry does not hold
  // the break up, and inputLine never returns to print its next line.
  child.send("ab\x03");
  ASSERT_TRUE(child.waitFor("*Break*"));
  const int status = child.waitForEnd();
  ASSERT_TRUE(WIFEXITED(status));
  expectHandedBack(child);
  EXPECT_FALSE(child.screenContains("not reached"));
}

TEST(TerminalSession, AStopHandsTheTerminalBackAndAResumeTakesItAndRedrawsIt) {
  PtyChild child(readyThen([](Console&) {}), 25, 80, false);
  ASSERT_TRUE(child.waitFor("READY"));
  child.signal(SIGTSTP);
  ASSERT_TRUE(child.waitForStop());
  // Looked at while the child is stopped: the handing back has to be finished before the process
  // stops, since it can do nothing afterwards until SIGCONT.
  EXPECT_EQ(child.modes().c_lflag, child.modesBefore().c_lflag) << "the shell gets a cooked terminal";
  EXPECT_TRUE(child.screen().cursorVisible());

  // Fed straight to the emulator, so it is not part of the child's output. It wipes READY from the
  // emulated screen, which can then show it again only if the continued program draws it.
  child.screen().feed("\x1b[H\x1b[2J$ fg");  // what the shell shows meanwhile
  // Searches after the resume start from this length; earlier updates in the same output would
  // otherwise satisfy them.
  const std::size_t before = child.output().size();
  child.signal(SIGCONT);
  ASSERT_TRUE(child.waitFor("READY")) << "redrawn whole";
  EXPECT_FALSE(child.screenContains("$ fg"));
  EXPECT_NE(child.output().find("\x1b[?2026h", before), std::string::npos) << "as one synchronized update";
  EXPECT_NE(child.modes().c_lflag, child.modesBefore().c_lflag) << "raw again";
  child.send("q");
  const int status = child.waitForEnd();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  expectHandedBack(child);
}

TEST(TerminalSession, AStopFromOutsideAndTheShellsModesAreUndoneWhenTheProgramGoesOn) {
  PtyChild child(readyThen([](Console& c) {
                   c.locate(10, 1);
                   const std::string line = c.inputLine("Name? ");
                   c.printString("GOT[" + line + "]");
                 }),
                 25, 80, false);
  ASSERT_TRUE(child.waitFor("READY"));
  child.send("x");
  ASSERT_TRUE(child.waitFor("Name?"));
  // kill -STOP passes no handler: the terminal stays as the program had it,
  // and the shell puts its own modes back.
  child.signal(SIGSTOP);
  // The modes may be changed only once the child has really stopped, or it could still be working
  // with the terminal at the same time.
  ASSERT_TRUE(child.waitForStop());
  // Plays the shell's part. The program had no chance to note this change, so on SIGCONT it has to
  // set its raw modes again without having seen itself stopped.
  child.setModes(child.modesBefore());
  child.screen().feed("\x1b[H\x1b[2J$ fg");
  const std::size_t before = child.output().size();
  child.signal(SIGCONT);
  // The sequence closes a synchronized update. Waiting for its end, and not for some text, means
  // the whole frame has arrived before the screen is examined.
  ASSERT_TRUE(child.waitForOutput([before](const std::string& out) {
    return out.find("\x1b[?2026l", before) != std::string::npos;
  })) << "redrawn whole";
  EXPECT_TRUE(child.screenContains("READY"));
  EXPECT_FALSE(child.screenContains("$ fg"));
  EXPECT_NE(sttySettings(child.modes()), sttySettings(child.modesBefore())) << "raw again";
  EXPECT_NE(child.output().find(cursorColourSet, before), std::string::npos);
  // Keys come as typed: Enter ends the entry, nothing is echoed by the terminal.
  child.send("ab\r");
  // The brackets would show any stray character. Enter sends a carriage return, and getting
  // exactly "ab" shows that the entry took it as its end.
  ASSERT_TRUE(child.waitFor("GOT[ab]"));
  const int status = child.waitForEnd();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  expectHandedBack(child);
}

TEST(TerminalSession, BrokenPipesAndTheFileSizeLimitAreErrorsNotTheEnd) {
  const testing_support::TempFolder folder("terminal-fsize");
  const std::filesystem::path directory = folder.path();
  PtyChild child([directory] {
    // With a limit of zero bytes, writing to a regular file raises SIGXFSZ and fails with EFBIG.
    // Terminals and pipes are not regular files, so the screen still works.
    const rlimit none{0, 0};
    setrlimit(RLIMIT_FSIZE, &none);
    return runOnTerminal([directory](Console& c) {
      c.clearScreen();
      c.printString("READY");
      // Both signals are raised by hand first, then caused for real by the writes below. Their
      // default action would end the process, so reaching the prints at all is half of the test.
      waitForAnyKey(c);
      ::raise(SIGPIPE);
      ::raise(SIGXFSZ);
      const std::string file = (directory / "big").string();
      const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const ssize_t n = ::write(fd, "0123456789", 10);
      // Kept at once, because the close that follows may change errno. The pipe's error is saved
      // the same way before anything is printed.
      const int error = errno;
      ::close(fd);
      int pipeEnds[2];
      [[maybe_unused]] const int made = ::pipe(pipeEnds);
      ::close(pipeEnds[0]);
      // The reading end is closed already, so this write has no reader: SIGPIPE is raised and the
      // call fails with EPIPE.
      const ssize_t piped = ::write(pipeEnds[1], "x", 1);
      const int pipeError = errno;
      c.printString(n < 0 ? std::string("FILE[") + std::strerror(error) + "]" : "FILE[written]");
      c.printString(piped < 0 ? std::string("PIPE[") + std::strerror(pipeError) + "]" : "PIPE[written]");
      // Holds the program on its screen until the test has read both results.
      waitForAnyKey(c);
    });
  });
  ASSERT_TRUE(child.waitFor("READY"));
  child.send("x");
  // The pipe's line is printed last, so once it shows, the file's line is on the screen too.
  ASSERT_TRUE(child.waitFor("PIPE["));
  EXPECT_TRUE(child.screenContains(std::string("FILE[") + std::strerror(EFBIG) + "]"));
  EXPECT_TRUE(child.screenContains(std::string("PIPE[") + std::strerror(EPIPE) + "]"));
  child.send("y");
  const int status = child.waitForEnd();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  expectHandedBack(child);
}

TEST(TerminalSession, KeysArriveThroughPollKeyAsPcKeyStrings) {
  PtyChild child([] {
    return runOnTerminal([](Console& c) {
      c.clearScreen();
      c.printString("KEYS");
      std::string seen;
      while (true) {
        const console::KeyString key = c.pollKey();
        if (key.empty()) continue;
        if (key == "q") break;
        // Keys are listed byte by byte: an extended key is a zero followed by its scan code, so F1
        // reads "0,59,". The cast matters above 127, where a signed char would print e acute, 130,
        // as -126.
        for (char k : key) seen += std::to_string(static_cast<unsigned char>(k)) + ",";
        seen += " ";
        c.locate(3, 1);
        c.printString(seen, console::PrintEnd::stay);
      }
    });
  });
  ASSERT_TRUE(child.waitFor("KEYS"));
  // Used only to encode keys as a terminal would send them. It has no part in the child's screen
  // and stays in its default modes.
  VirtualTerminal keyboard;
  // F1, Up, Alt-x, Ctrl-Left, Enter, Esc on its own, e acute, Backspace.
  child.send(keyboard.key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)), 0) + keyboard.key(VTERM_KEY_UP, 0) +
             keyboard.character('x', VTERM_MOD_ALT) + keyboard.key(VTERM_KEY_LEFT, VTERM_MOD_CTRL) + "\r");
  // The earlier keys have to be taken in before the lone Esc goes out, and the Esc before the next
  // key: an Esc with bytes right behind it reads as Alt or the start of a sequence.
  ASSERT_TRUE(child.waitFor("0,59, 0,72, 0,45, 0,115, 13,"));
  child.send("\x1b");
  ASSERT_TRUE(child.waitFor("13, 27,")) << "a lone Esc is a key once nothing follows";
  child.send("\xc3\xa9\x7f");
  // The two UTF-8 bytes of e acute become the single PC character 130, and the terminal's 0x7F
  // becomes the PC's Backspace, 8.
  ASSERT_TRUE(child.waitFor("27, 130, 8,"));
  child.send("q");
  const int status = child.waitForEnd();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(TerminalSession, StsAndRxvtsOwnKeysEditAnEntryAsThePcKeysDo) {
  PtyChild child([] {
    return runOnTerminal([](Console& c) {
      c.clearScreen();
      c.printString("NUMBER");
      for (const char* label : {"ST", "RXVT"}) {
        const std::string line = c.inputLine("? ");
        c.printString(std::string(label) + "[" + line + "]");
      }
    });
  });
  ASSERT_TRUE(child.waitFor("NUMBER"));
  // 1 2 3 Left Left Ins 9 Home Del End Backspace, as st sends them with the keypad numeric.
  child.send("123\x1b[D\x1b[D\x1b[4h9\x1b[H\x1b[P\x1b[4~\x7f\r");
  // Left twice puts the cursor on the 2; with insert on, 9 gives 1923. Home and Del leave 923, End
  // and Backspace leave 92. Without insert mode the 9 would replace the 2 and the entry would end
  // as 9.
  ASSERT_TRUE(child.waitFor("ST[92]"));
  // rxvt's Alt-F1 and Alt-Left (Esc before the key's own sequence): a beep and nothing.
  child.send("ab\x1b\x1b[11~\x1b\x1b[Dc\r");
  // Had Left been obeyed, c would not come last; had the sequences been taken apart, pieces such
  // as "[11~" would stand in the entry.
  ASSERT_TRUE(child.waitFor("RXVT[abc]"));
  const int status = child.waitForEnd();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(TerminalSession, InAlacrittyTheKeypadEnterAcceptsAnEntryWhateverTheGameDoesWithNumLock) {
  PtyChild child([] {
    // Built by hand, since runOnTerminal takes the default options and this behaviour depends on
    // the alacritty flag.
    TerminalOptions alacritty;
    alacritty.alacritty = true;
    Console con(std::make_unique<TerminalPlatform>(0, 1, alacritty));
    return con.run([](Console& c) {
      c.clearScreen();
      c.printString("FIRST");
      const std::string first = c.inputLine("");
      c.printString("GOT[" + first + "]");
      c.setLockKeys(96);  // Caps Lock and Num Lock, as the peg puzzle sets them
      const std::string second = c.inputLine("");
      c.printString("AND[" + second + "]");
    });
  });
  ASSERT_TRUE(child.waitFor("FIRST"));
  // Alacritty's keypad Enter, a line feed in the application mode the keypad
  // is in from the start; Ctrl-J, the same line feed, is Enter here too.
  child.send("a\n");
  ASSERT_TRUE(child.waitFor("GOT[a]"));
  child.send("c\n");
  // Typed as a small c: the capital shows that the lock setting was in force for the second entry,
  // and the line feed still ended it.
  ASSERT_TRUE(child.waitFor("AND[C]"));
  const int status = child.waitForEnd();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(TerminalSession, CapsLockOutsideAVirtualConsoleSwapsTheCaseOfTypedLetters) {
  PtyChild child([] {
    return runOnTerminal([](Console& c) {
      c.clearScreen();
      c.setLockKeys(96);  // Caps Lock and Num Lock
      c.printString("TYPE");
      const std::string line = c.inputLine("");
      c.printString("GOT[" + line + "]");
      // Caps Lock and Num Lock are both released while the program still runs, and the wait that
      // follows gives the test time to read the result.
      c.setLockKeys(0);
      waitForAnyKey(c);
      const console::KeyString after = c.pollKey();
      (void)after;
    });
  });
  ASSERT_TRUE(child.waitFor("TYPE"));
  child.send("aB1z\r");
  // Letters change case in both directions and the digit stays as it is, so Caps Lock swaps case
  // and does not simply give capitals.
  ASSERT_TRUE(child.waitFor("GOT[Ab1Z]"));
  child.send("x");
  child.waitForEnd();
}

TEST(TerminalSession, TheConsolesNumLockGovernsTheKeypadThroughAStopAndToTheEnd) {
  PtyChild child(
      [] {
        return runOnTerminal([](Console& c) {
          c.setLockKeys(96);  // Caps Lock and Num Lock, as the peg puzzle sets them
          c.clearScreen();
          c.printString("KEYPAD");
          std::string seen;
          while (true) {
            const console::KeyString key = c.pollKey();
            if (key.empty()) continue;
            // Caps Lock is on, so the test's "q" and "n" arrive as capitals. Turning Num Lock off
            // below passes 64 and not 0, which keeps Caps Lock on and lets the closing "q" still
            // match here.
            if (key == "Q") break;
            if (key == "N") {
              c.setLockKeys(64);  // Num Lock off
              seen += "off ";
            } else {
              for (char k : key) seen += std::to_string(static_cast<unsigned char>(k)) + ",";
              seen += " ";
            }
            c.locate(3, 1);
            c.printString(seen, console::PrintEnd::stay);
          }
        });
      },
      25, 80, false);
  ASSERT_TRUE(child.waitFor("KEYPAD"));
  // The emulated terminal was told to send the keypad's own forms.
  VirtualTerminal& terminal = child.screen();
  // The child's own emulator encodes the keys here, because it has followed the program's keypad
  // mode. A separate keyboard, as in the PC key test, would send a plain "8" and prove nothing.
  EXPECT_EQ(terminal.key(VTERM_KEY_KP_8, 0), "\x1bOx");
  child.send(terminal.key(VTERM_KEY_KP_8, 0) + terminal.key(VTERM_KEY_KP_PERIOD, 0) +
             terminal.key(VTERM_KEY_KP_ENTER, 0) + terminal.key(VTERM_KEY_UP, 0));
  // With Num Lock on, keypad 8 is the digit, 56, while the separate Up key stays 0,72. The program
  // has to tell the two apart though both may mean Up.
  ASSERT_TRUE(child.waitFor("56, 46, 13, 0,72,"));

  // Stopped, the keypad is the shell's again; continued, the program's.
  child.signal(SIGTSTP);
  ASSERT_TRUE(child.waitForStop());
  EXPECT_EQ(terminal.key(VTERM_KEY_KP_8, 0), "8");
  const std::size_t before = child.output().size();
  child.signal(SIGCONT);
  ASSERT_TRUE(child.waitForOutput(
      [before](const std::string& out) { return out.find("\x1b[?2026l", before) != std::string::npos; }));
  EXPECT_EQ(terminal.key(VTERM_KEY_KP_8, 0), "\x1bOx");

  // Keys typed before the program turns Num Lock off were typed with it on, as on the PC.
  child.send("n" + terminal.key(VTERM_KEY_KP_8, 0));
  // Both keys go out in one write, so the 8 is already waiting when the program handles N. It must
  // still come out as 56 and not as Up.
  ASSERT_TRUE(child.waitFor("off 56,"));
  child.send(terminal.key(VTERM_KEY_KP_8, 0) + terminal.key(VTERM_KEY_KP_5, 0) + terminal.key(VTERM_KEY_KP_0, 0) +
             terminal.key(VTERM_KEY_KP_PLUS, 0));
  // With Num Lock off, 8 becomes Up (0,72) and 0 becomes Ins (0,82); 5 adds nothing to the list
  // and plus remains its own character, 43.
  ASSERT_TRUE(child.waitFor("off 56, 0,72, 0,82, 43,")) << "the centre key types nothing";
  child.send("q");
  const int status = child.waitForEnd();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  expectHandedBack(child, "KEYPAD");
  EXPECT_EQ(terminal.key(VTERM_KEY_KP_8, 0), "8") << "the keypad types digits after the end";
}

TEST(TerminalSession, ATooSmallTerminalIsAskedToGrowAndShowsWhatItNeedsUntilItDoes) {
  PtyChild child(readyThen([](Console&) {}), 24, 80);
  ASSERT_TRUE(child.waitFor("needs 80 x 25, this terminal is 80 x 24: make it one row taller"));
  // The sequence asks the terminal to resize itself, rows before columns. The emulator here does
  // not follow the request, so the notice has to stay up until the test resizes it.
  EXPECT_NE(child.output().find("\x1b[8;25;80t"), std::string::npos) << "asked once for room";
  // The terminal grows: the program, still running, is redrawn whole.
  child.resize(25, 80);
  ASSERT_TRUE(child.waitFor("READY"));
  EXPECT_FALSE(child.screenContains("needs 80 x 25"));
  // ...and shrinks again.
  child.resize(20, 70);
  // From 70 x 20 to 80 x 25 is 10 columns and 5 rows, and both parts must be named; the first size
  // lacked a single row and was worded in the singular.
  ASSERT_TRUE(child.waitFor("make it 10 columns wider and 5 rows taller"));
  EXPECT_EQ(child.screen().rowText(1), "needs 80 x 25, this terminal is 70 x 20:");
  child.resize(30, 100);
  ASSERT_TRUE(child.waitFor("READY"));
  // READY was placed at row 5, column 3, hence two blanks. In 100 x 30 the picture stays in the
  // top left corner and is not centred.
  EXPECT_EQ(child.screen().rowText(5), "  READY");
  child.send("x");
  const int status = child.waitForEnd();
  EXPECT_TRUE(WIFEXITED(status));
}

TEST(TerminalSession, WithoutATerminalTheProgramSaysSoAndEndsWithCodeTwo) {
  PtyChild child([] {
    const int nothing = ::open("/dev/null", O_RDONLY);
    // Only standard input is taken away. Output still goes to the pseudo-terminal, so one missing
    // side is enough for the program to refuse.
    dup2(nothing, 0);
    dup2(1, 2);  // the message shows on the terminal the test reads
    Console con(console::makeDefaultPlatform());
    return 0;
  });
  const int status = child.waitForEnd();
  ASSERT_TRUE(WIFEXITED(status));
  // The child's function would return 0, so code 2 shows that the process ended while the platform
  // or the console was being made.
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_TRUE(child.screenContains("standard input is not a terminal"));
  // The refusal has to come before anything is written to set the terminal up, since there is
  // nothing to hand back.
  EXPECT_EQ(child.output().find('\x1b'), std::string::npos) << "nothing but the message";
  EXPECT_EQ(child.output().find('\n'), child.output().size() - 1) << "one line";
}

}  // namespace
