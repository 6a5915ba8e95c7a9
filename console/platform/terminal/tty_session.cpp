#include "platform/terminal/tty_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <stdexcept>

#include "platform/ending_signals.hpp"

namespace console::platform::terminal {

namespace {

// Everything the handlers use lives here, fixed in size, set before they run.
struct SignalText {
  char bytes[256];
  std::size_t length;
};

struct HandlerState {
  int inputFd = -1;
  int outputFd = -1;
  int pipeRead = -1;
  int pipeWrite = -1;
  termios original{};
  termios raw{};
  SignalText restore{};
  SignalText cursor[2]{};  // two buffers, so a frame can change one while a handler reads the other
  std::atomic<int> cursorIndex{0};
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t resumed = 0;
  volatile sig_atomic_t terminalOurs = 0;  // raw mode on, restore text not yet written
};

HandlerState state;

struct SavedAction {
  int signal;
  struct sigaction action;
};
SavedAction saved[96];
int savedCount = 0;

// A terminal that reads nothing any more (its window hung, a pseudo-terminal
// nobody drains) must not keep the program from ending: the text is given up
// after a second without progress.
constexpr int stalledWriteMs = 1000;

void writeRaw(int fd, const char* bytes, std::size_t length) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  while (length > 0) {
    const ssize_t n = ::write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd out{fd, POLLOUT, 0};
      if (::poll(&out, 1, stalledWriteMs) <= 0) break;
      continue;
    }
    if (n <= 0) break;
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
  if (flags >= 0) fcntl(fd, F_SETFL, flags);
}

// Safe in a signal handler: write(), poll(), fcntl() and tcsetattr() only. The
// modes change at once (not after the output has drained, which a terminal
// that reads nothing never lets happen); what was written is not processed again.
void handBack() {
  if (!state.terminalOurs) return;
  state.terminalOurs = 0;
  const SignalText& cursor = state.cursor[state.cursorIndex.load()];
  writeRaw(state.outputFd, cursor.bytes, cursor.length);
  writeRaw(state.outputFd, state.restore.bytes, state.restore.length);
  tcsetattr(state.inputFd, TCSANOW, &state.original);
}

void takeBack() {
  tcsetattr(state.inputFd, TCSADRAIN, &state.raw);
  state.terminalOurs = 1;
  state.resumed = 1;
}

void wake() {
  const char byte = 'w';
  const int savedErrno = errno;
  [[maybe_unused]] const ssize_t n = ::write(state.pipeWrite, &byte, 1);
  errno = savedErrno;
}

void onEndingSignal(int signal) {
  handBack();
  ::signal(signal, SIG_DFL);
  ::raise(signal);  // delivered when the handler returns, with the default action
}

void onStop(int signal) {
  const int savedErrno = errno;
  handBack();
  ::signal(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signal);  // the process stops here, and goes on here when continued
  struct sigaction again {};
  again.sa_handler = onStop;
  sigemptyset(&again.sa_mask);
  sigaction(signal, &again, nullptr);
  takeBack();
  wake();
  errno = savedErrno;
}

void onContinue(int) {
  // However the stop came (SIGSTOP from outside passes no handler), the shell
  // has had the terminal meanwhile and may have set its own modes.
  const int savedErrno = errno;
  takeBack();
  wake();
  errno = savedErrno;
}

void onResize(int) {
  state.resized = 1;
  wake();
}

// blockAll: nothing interrupts the handler, so that one restore is written whole.
void install(int signal, void (*handler)(int), int flags, bool blockAll = false) {
  struct sigaction old {};
  if (sigaction(signal, nullptr, &old) != 0) return;
  // A signal the shell told us to ignore (nohup) stays ignored.
  if (old.sa_handler == SIG_IGN && signal != SIGWINCH && signal != SIGCONT) return;
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  if (blockAll) {
    sigfillset(&action.sa_mask);
  } else {
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGWINCH);
  }
  if (savedCount == static_cast<int>(std::size(saved)) || sigaction(signal, &action, nullptr) != 0) return;
  saved[savedCount++] = {signal, old};
}

void setText(SignalText& target, std::string_view text) {
  const std::size_t length = std::min(text.size(), sizeof target.bytes);
  std::memcpy(target.bytes, text.data(), length);
  target.length = length;
}

}  // namespace

void writeAll(int fd, std::string_view text) {
  const char* bytes = text.data();
  std::size_t length = text.size();
  while (length > 0) {
    const ssize_t n = ::write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd out{fd, POLLOUT, 0};
      ::poll(&out, 1, 100);
      continue;
    }
    if (n <= 0) return;  // the terminal is gone; nothing more can be shown
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
}

TtySession::TtySession(int inputFd, int outputFd) : inputFd_(inputFd), outputFd_(outputFd) {
  if (tcgetattr(inputFd, &state.original) != 0) {
    throw std::runtime_error(std::string("cannot read the terminal's settings: ") + std::strerror(errno));
  }
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
  }
  state.inputFd = inputFd;
  state.outputFd = outputFd;
  state.pipeRead = fds[0];
  state.pipeWrite = fds[1];
  state.resized = 0;
  state.resumed = 0;
  state.cursorIndex.store(0);
  state.cursor[0].length = state.cursor[1].length = 0;
  state.restore.length = 0;

  // Raw: every key as it is typed, Ctrl-C, Ctrl-Z and Ctrl-\ included (the game
  // sees them as keys 3, 26 and 28), no echo, output exactly as written. Reads
  // never wait: poll() does the waiting.
  state.raw = state.original;
  cfmakeraw(&state.raw);
  state.raw.c_cc[VMIN] = 0;
  state.raw.c_cc[VTIME] = 0;

  savedCount = 0;
  for (int signal : endingSignals) install(signal, onEndingSignal, 0, true);
  forEachRealTimeSignal([](int signal) { install(signal, onEndingSignal, 0, true); });
  for (int signal : ignoredSignals) install(signal, SIG_IGN, 0);
  for (int signal : crashSignals) install(signal, onEndingSignal, SA_NODEFER | SA_RESETHAND);
  install(SIGTSTP, onStop, 0);
  install(SIGTTIN, onStop, 0);
  install(SIGTTOU, onStop, 0);
  install(SIGCONT, onContinue, SA_RESTART);
  install(SIGWINCH, onResize, SA_RESTART);

  tcsetattr(inputFd, TCSADRAIN, &state.raw);
  state.terminalOurs = 1;
}

TtySession::~TtySession() {
  restore({});
  for (int i = savedCount - 1; i >= 0; --i) sigaction(saved[i].signal, &saved[i].action, nullptr);
  savedCount = 0;
  ::close(state.pipeRead);
  ::close(state.pipeWrite);
  state.pipeRead = state.pipeWrite = -1;
}

void TtySession::setRestoreText(std::string_view text) { setText(state.restore, text); }

void TtySession::setCursorText(std::string_view text) {
  const int next = 1 - state.cursorIndex.load();
  setText(state.cursor[next], text);
  state.cursorIndex.store(next);
}

void TtySession::restore(std::string_view cursorText) {
  if (restored_) return;
  restored_ = true;
  // Block the handlers while handing back, so that the text is written once.
  sigset_t all, old;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &old);
  setCursorText(cursorText);
  handBack();
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

int TtySession::wakeFd() const { return state.pipeRead; }

bool TtySession::eventsPending() const { return state.resized || state.resumed; }

TtySession::Events TtySession::takeEvents() {
  char buffer[64];
  while (::read(state.pipeRead, buffer, sizeof buffer) > 0) {
  }
  Events events;
  if (state.resized) {
    state.resized = 0;
    events.resized = true;
  }
  if (state.resumed) {
    state.resumed = 0;
    events.resumed = true;
  }
  return events;
}

}  // namespace console::platform::terminal
