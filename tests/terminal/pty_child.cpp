/*
 * Forks a function onto a new pseudo-terminal and plays the terminal's part from the parent.
 * Everything the child writes comes in through readSome, which adds it both to the raw output and
 * to the emulated screen, so the two waits only differ in which of them they look at. Nothing is
 * read in the background: the screen is as old as the last wait. Once a wait has collected the
 * child's status, ended_ keeps the pid from being waited for or killed again.
 */
#include "pty_child.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace terminal_testing {

namespace {
// A guard against a child that hangs, not a timing: healthy children answer at once.
constexpr int silenceLimitMs = 10'000;
}  // namespace

PtyChild::PtyChild(const std::function<int()>& body, int rows, int columns, bool controllingTerminal)
    : vt_(rows, columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
  tcgetattr(slave_, &before_);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    if (controllingTerminal) {
      setsid();
      ioctl(slave_, TIOCSCTTY, 0);
    } else {
      setpgid(0, 0);
    }
    dup2(slave_, 0);
    dup2(slave_, 1);
    ::close(master_);
    ::close(slave_);
    const int code = body();
    // _Exit skips the flush of stdio, so text the test had buffered before the fork is not written
    // a second time by the child.
    std::_Exit(code);
  }
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyChild::~PtyChild() {
  if (!ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  ::close(master_);
  ::close(slave_);
}

void PtyChild::send(std::string_view bytes) {
  [[maybe_unused]] const ssize_t n = ::write(master_, bytes.data(), bytes.size());
}

void PtyChild::signal(int number) { kill(pid_, number); }

void PtyChild::resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  // The emulator changes first, so that what the child redraws on SIGWINCH is fed to a screen of
  // the new size.
  vt_.resize(rows, columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

bool PtyChild::readSome(int timeoutMs) {
  pollfd fd{master_, POLLIN, 0};
  // The parent holds the slave open too, so a child's end brings no hang-up here, just silence
  // until the timeout.
  if (poll(&fd, 1, timeoutMs) <= 0) return false;
  char buffer[4096];
  const ssize_t n = ::read(master_, buffer, sizeof buffer);
  if (n <= 0) return false;
  output_.append(buffer, static_cast<std::size_t>(n));
  vt_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
  return true;
}

bool PtyChild::screenContains(std::string_view text) const {
  // Rows count from 1, and text that wraps onto a second row is not found.
  for (int row = 1; row <= 60; ++row) {
    if (vt_.rowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

bool PtyChild::waitFor(std::string_view text) {
  while (!screenContains(text)) {
    if (!readSome(silenceLimitMs)) return false;
  }
  return true;
}

bool PtyChild::waitForOutput(const std::function<bool(const std::string&)>& done) {
  while (!done(output_)) {
    if (!readSome(silenceLimitMs)) return false;
  }
  return true;
}

int PtyChild::waitForEnd() {
  if (!ended_) {
    // Drain while waiting, so that a child writing a lot is never stuck.
    while (true) {
      const pid_t done = waitpid(pid_, &status_, WNOHANG);
      if (done == pid_) break;
      if (!readSome(100) && waitpid(pid_, &status_, WNOHANG) == pid_) break;
    }
    ended_ = true;
    // Output written just before the exit may still be in the terminal.
    while (readSome(0)) {
    }
  }
  return status_;
}

int PtyChild::waitForEndPressing(std::string_view key) {
  while (!ended_) {
    if (waitpid(pid_, &status_, WNOHANG) == pid_) {
      ended_ = true;
      break;
    }
    // The key goes out only after 100 ms without output.
    if (!readSome(100)) send(key);
  }
  while (readSome(0)) {
  }
  return status_;
}

bool PtyChild::waitForStop() {
  int status = 0;
  if (waitpid(pid_, &status, WUNTRACED) != pid_) return false;
  while (readSome(0)) {
  }
  return WIFSTOPPED(status);
}

termios PtyChild::modes() const {
  termios now{};
  tcgetattr(slave_, &now);
  return now;
}

}  // namespace terminal_testing
