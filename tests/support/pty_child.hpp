// A child process run on a new pseudo-terminal, its output read into a terminal
// emulator, so that a test can play it and see what the terminal was left with.
// Every wait is for something the test can observe (text on the screen, the
// child stopped or ended, all of its output read), bounded only by a generous
// limit that a healthy child never comes near, however loaded the machine.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "support/virtual_terminal.hpp"

namespace terminal_testing {

class PtyChild {
 public:
  // Starts body in a child whose standard input and output are the terminal;
  // its return value is the child's exit code. As its controlling terminal the
  // child gets resizes (SIGWINCH); otherwise it runs in a process group of its
  // own under the test, which is what a stop (SIGTSTP) needs: a session leader's
  // group is orphaned, and the system does not stop those.
  explicit PtyChild(const std::function<int()>& body, int rows = 25, int columns = 80, bool controllingTerminal = true);
  ~PtyChild();

  void send(std::string_view bytes);
  // Sends each byte on its own once the child has answered the one before on
  // the screen, so that every key comes in a read of its own, as keys typed
  // apart do; false if the child stopped answering.
  bool typeEachAfterAnswer(std::string_view bytes);
  void signal(int number);
  // Changes the terminal's size, as a window resize does (the child gets SIGWINCH).
  void resize(int rows, int columns);
  // Reads output until text shows on the emulated screen; false if the child
  // ended without showing it, or nothing showed it within the limit.
  bool waitFor(std::string_view text);
  // Reads output until the predicate holds on what was written so far.
  bool waitForOutput(const std::function<bool(const std::string&)>& done);
  // Waits until the child has ended and all it wrote has been read; returns its
  // wait status.
  int waitForEnd();
  // The same, pressing the key again whenever the child has been quiet for a
  // moment (for a program that throws away keys typed too early).
  int waitForEndPressing(std::string_view key);
  // Waits until the child has stopped (SIGTSTP) and all it wrote before
  // stopping has been read; true if it did stop.
  bool waitForStop();

  // Reads for the whole of the time given (real time: for a program that must
  // do nothing meanwhile); true if it wrote nothing and is still running.
  bool quietFor(std::chrono::milliseconds time);
  bool hasEnded() { return ended(); }
  // Waits for the child to end without reading what it writes; true if it did.
  bool endsWithoutReading();
  // Reads everything the child has written so far.
  bool catchUp() { return readAllWritten(Clock::now() + std::chrono::seconds(20)); }

  bool screenContains(std::string_view text) const;
  const std::string& output() const { return output_; }
  VirtualTerminal& screen() { return vt_; }
  // The terminal's modes as they are now, and as they were before the child ran.
  termios modes() const;
  const termios& modesBefore() const { return before_; }
  // Sets the terminal's modes, as a shell does while the program is stopped.
  void setModes(const termios& modes);

 private:
  using Clock = std::chrono::steady_clock;
  // Reads what is there, waiting up to timeoutMs for something; false if nothing came.
  bool readSome(int timeoutMs);
  void take(std::string_view bytes);
  // Reads until everything written to the terminal so far has arrived: a mark
  // written behind the child's output comes through after all of it.
  bool readAllWritten(Clock::time_point deadline);
  // Collects the child's status if it has ended.
  bool ended();
  void giveUp(const char* waitingFor);

  int master_ = -1;
  int slave_ = -1;
  int markFd_ = -1;  // the terminal's other end opened apart, so the mark never blocks the child's
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
  termios before_{};
  std::string output_;
  std::string held_;  // bytes that may be the start of the mark
  bool awaitingMark_ = false;
  VirtualTerminal vt_;
};

}  // namespace terminal_testing
