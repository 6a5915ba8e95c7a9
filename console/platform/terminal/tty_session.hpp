// The terminal as a device: raw mode, and its restoration on every way out of
// the program. Signal handlers put the terminal back before the process dies or
// stops (with write() and tcsetattr() only, so that they are safe in a handler),
// and report resizes and resumes through a self-pipe that the wait polls.
#pragma once

#include <string>
#include <string_view>

namespace console::platform::terminal {

class TtySession {
 public:
  // Takes the terminal: raw mode, handlers installed. Only one session at a time.
  TtySession(int inputFd, int outputFd);
  ~TtySession();
  TtySession(const TtySession&) = delete;
  TtySession& operator=(const TtySession&) = delete;

  // What is written when the terminal is handed back: modes off, colours reset,
  // cursor shown. Set before anything is drawn.
  void setRestoreText(std::string_view text);
  // Where the cursor goes when the program dies of a signal; changes with each frame.
  void setCursorText(std::string_view text);
  // Puts the terminal back (raw mode off, the restore text written). Idempotent.
  void restore(std::string_view cursorText);

  // Reads the pipe the handlers write to.
  int wakeFd() const;
  struct Events {
    bool resized = false;
    bool resumed = false;
  };
  // What the handlers reported since the last call; drains the pipe.
  Events takeEvents();
  // Whether the handlers have reported anything not taken yet (no system call).
  bool eventsPending() const;

  int inputFd() const { return inputFd_; }
  int outputFd() const { return outputFd_; }

 private:
  int inputFd_;
  int outputFd_;
  bool restored_ = false;
};

// Writes all of the text to the descriptor, waiting as needed.
void writeAll(int fd, std::string_view text);

}  // namespace console::platform::terminal
