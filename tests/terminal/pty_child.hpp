// A child process run on a new pseudo-terminal, its output read into a terminal
// emulator, so that a test can play it and see what the terminal was left with.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <string>
#include <string_view>

#include "virtual_terminal.hpp"

namespace terminal_testing {

class PtyChild {
 public:
  // Starts body in a child whose standard input and output are the terminal;
  // its return value is the child's exit code. As its controlling terminal the
  // child gets resizes (SIGWINCH); otherwise it runs in a process group of its
  // own under the test, which is what a stop (SIGTSTP) needs: a session leader's
  // group is orphaned, and the system does not stop those.
  explicit PtyChild(const std::function<int()>& body, int rows = 25, int columns = 80,
                    bool controllingTerminal = true);
  ~PtyChild();

  void send(std::string_view bytes);
  void signal(int number);
  // Changes the terminal's size, as a window resize does (the child gets SIGWINCH).
  void resize(int rows, int columns);
  // Reads output until text shows on the emulated screen; false if the child
  // ended (or went silent for a long while) first.
  bool waitFor(std::string_view text);
  // Reads output until the predicate holds on what was written so far.
  bool waitForOutput(const std::function<bool(const std::string&)>& done);
  // Reads all output until the child has ended; returns its wait status.
  int waitForEnd();
  // The same, pressing the key again whenever the child has been quiet for a
  // moment (for a program that throws away keys typed too early).
  int waitForEndPressing(std::string_view key);
  // Waits until the child has stopped (SIGTSTP); true if it did.
  bool waitForStop();

  bool screenContains(std::string_view text) const;
  const std::string& output() const { return output_; }
  VirtualTerminal& screen() { return vt_; }
  // The terminal's modes as they are now, and as they were before the child ran.
  termios modes() const;
  const termios& modesBefore() const { return before_; }

 private:
  bool readSome(int timeoutMs);

  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
  termios before_{};
  std::string output_;
  VirtualTerminal vt_;
};

}  // namespace terminal_testing
