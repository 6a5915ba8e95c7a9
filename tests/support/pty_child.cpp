#include "support/pty_child.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <utility>

namespace terminal_testing {

namespace {

// Only reached when something is broken: a healthy child answers in
// milliseconds, even under sanitizers on a machine running fifteen test jobs.
constexpr auto waitLimit = std::chrono::seconds(20);
// Written to the terminal behind the child's output; an application program
// command, which no program here writes.
constexpr std::string_view mark = "\x1b_pty-child: all read\x1b\\";

// The child starts as a program started from a shell does: every signal at its
// default and none blocked, whatever the test runner was started with (nohup
// ignores SIGHUP; a script's background job ignores SIGINT and SIGQUIT).
void resetSignals() {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  for (int signal = 1; signal < NSIG; ++signal) sigaction(signal, &byDefault, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

int msUntil(std::chrono::steady_clock::time_point deadline, int most) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return static_cast<int>(std::clamp<long long>(left.count(), 0, most));
}

}  // namespace

PtyChild::PtyChild(const std::function<int()>& body, int rows, int columns, bool controllingTerminal)
    : vt_(rows, columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
  tcgetattr(slave_, &before_);
  // Whatever the test has written but not flushed would be written again by the child.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    resetSignals();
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
    // What a terminal like this one tells its programs: an xterm-compatible
    // terminal reading UTF-8, no multiplexer between; a test may say otherwise.
    setenv("TERM", "xterm", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("STY");
    unsetenv("TMUX");
    const int code = body();
    std::_Exit(code);
  }
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  // Its own open file, non-blocking, so that the child's descriptors keep their flags.
  markFd_ = ::open(ptsname(master_), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (markFd_ < 0) throw std::runtime_error("cannot open the terminal's other end");
}

PtyChild::~PtyChild() {
  if (!ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  ::close(markFd_);
  ::close(master_);
  ::close(slave_);
}

void PtyChild::send(std::string_view bytes) {
  [[maybe_unused]] const ssize_t n = ::write(master_, bytes.data(), bytes.size());
}

bool PtyChild::typeEachAfterAnswer(std::string_view bytes) {
  for (const char byte : bytes) {
    const std::size_t before = output_.size();
    send(std::string_view(&byte, 1));
    if (!waitForOutput([before](const std::string& out) { return out.size() > before; })) return false;
  }
  return true;
}

void PtyChild::signal(int number) { kill(pid_, number); }

void PtyChild::resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  vt_.resize(rows, columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

void PtyChild::take(std::string_view bytes) {
  auto deliver = [this](std::string_view part) {
    output_.append(part);
    vt_.feed(part);
  };
  if (!awaitingMark_) {
    deliver(bytes);
    return;
  }
  held_.append(bytes);
  const std::size_t at = held_.find(mark);
  if (at != std::string::npos) {
    awaitingMark_ = false;
    const std::string rest = held_.substr(at + mark.size());
    deliver(std::string_view(held_).substr(0, at));
    held_.clear();
    deliver(rest);
    return;
  }
  // Keep back only what could be the mark's first bytes.
  const std::size_t keep = std::min(held_.size(), mark.size() - 1);
  deliver(std::string_view(held_).substr(0, held_.size() - keep));
  held_.erase(0, held_.size() - keep);
}

bool PtyChild::readSome(int timeoutMs) {
  pollfd fd{master_, POLLIN, 0};
  if (poll(&fd, 1, timeoutMs) <= 0) return false;
  char buffer[4096];
  const ssize_t n = ::read(master_, buffer, sizeof buffer);
  if (n <= 0) return false;
  take(std::string_view(buffer, static_cast<std::size_t>(n)));
  return true;
}

bool PtyChild::readAllWritten(Clock::time_point deadline) {
  // What the child wrote before this point is queued ahead of the mark.
  awaitingMark_ = true;
  std::size_t written = 0;
  while (written < mark.size() && Clock::now() < deadline) {
    const ssize_t n = ::write(markFd_, mark.data() + written, mark.size() - written);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      break;
    } else {
      readSome(10);  // the terminal is full: make room
    }
  }
  while (awaitingMark_ && Clock::now() < deadline) readSome(msUntil(deadline, 100));
  if (!awaitingMark_) return true;
  awaitingMark_ = false;
  take(std::exchange(held_, {}));
  ADD_FAILURE() << "the terminal's output did not all arrive within " << waitLimit.count() << " s";
  return false;
}

bool PtyChild::ended() {
  if (ended_) return true;
  if (waitpid(pid_, &status_, WNOHANG) != pid_) return false;
  ended_ = true;
  readAllWritten(Clock::now() + waitLimit);
  return true;
}

void PtyChild::giveUp(const char* waitingFor) {
  ADD_FAILURE() << "the child did not " << waitingFor << " within " << waitLimit.count() << " s";
  kill(pid_, SIGKILL);
  waitpid(pid_, &status_, 0);
  ended_ = true;
}

bool PtyChild::quietFor(std::chrono::milliseconds time) {
  const auto until = Clock::now() + time;
  const std::size_t before = output_.size();
  while (Clock::now() < until) readSome(msUntil(until, 100));
  return output_.size() == before && !ended();
}

bool PtyChild::endsWithoutReading() {
  const auto deadline = Clock::now() + waitLimit;
  while (Clock::now() < deadline) {
    if (waitpid(pid_, &status_, WNOHANG) == pid_) {
      ended_ = true;
      readAllWritten(Clock::now() + waitLimit);
      return true;
    }
    poll(nullptr, 0, 10);
  }
  return false;
}

bool PtyChild::screenContains(std::string_view text) const {
  for (int row = 1; row <= 60; ++row) {
    if (vt_.rowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

bool PtyChild::waitFor(std::string_view text) {
  return waitForOutput([this, text](const std::string&) { return screenContains(text); });
}

bool PtyChild::waitForOutput(const std::function<bool(const std::string&)>& done) {
  const auto deadline = Clock::now() + waitLimit;
  while (!done(output_)) {
    if (Clock::now() >= deadline) return false;
    // An ended child has nothing more to show once its output is all read.
    if (!readSome(msUntil(deadline, 100)) && ended()) return done(output_);
  }
  return true;
}

int PtyChild::waitForEnd() {
  const auto deadline = Clock::now() + waitLimit;
  while (!ended()) {
    if (Clock::now() >= deadline) {
      giveUp("end");
      break;
    }
    readSome(msUntil(deadline, 100));  // drained meanwhile, so a child writing a lot is never stuck
  }
  return status_;
}

int PtyChild::waitForEndPressing(std::string_view key) {
  const auto deadline = Clock::now() + waitLimit;
  while (!ended()) {
    if (Clock::now() >= deadline) {
      giveUp("end");
      break;
    }
    if (!readSome(msUntil(deadline, 100))) send(key);
  }
  return status_;
}

bool PtyChild::waitForStop() {
  const auto deadline = Clock::now() + waitLimit;
  while (Clock::now() < deadline) {
    int status = 0;
    if (!ended_ && waitpid(pid_, &status, WUNTRACED | WNOHANG) == pid_) {
      if (WIFSTOPPED(status)) return readAllWritten(deadline);
      status_ = status;
      ended_ = true;
      readAllWritten(deadline);
      return false;
    }
    if (ended_) return false;
    readSome(msUntil(deadline, 50));
  }
  ADD_FAILURE() << "the child did not stop within " << waitLimit.count() << " s";
  return false;
}

void PtyChild::setModes(const termios& modes) { tcsetattr(slave_, TCSANOW, &modes); }

termios PtyChild::modes() const {
  termios now{};
  tcgetattr(slave_, &now);
  return now;
}

}  // namespace terminal_testing
