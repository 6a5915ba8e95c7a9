#include "replay/replay_folder.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/ending_signals.hpp"

namespace console::platform::replay {

namespace {

// What a handler needs, set before it can run: the temporary directory, open,
// and the folder's name in it, so that no path is built in the handler.
constexpr char namePattern[] = "replay-XXXXXX";
struct Made {
  int parentFd = -1;
  char name[sizeof namePattern] = {};
  volatile sig_atomic_t there = 0;
};
Made made;

// Deep enough for what a program makes in its current directory (a kept file
// that was something else is an empty folder; mazechase may make its replays').
constexpr int deepest = 4;

// Removes the entry and, for a folder, all in it; true when it is gone. Safe
// in a signal handler: openat(), getdents64(), unlinkat() and close() only.
bool removeEntry(int parentFd, const char* name, int depth) {
  if (::unlinkat(parentFd, name, 0) == 0) return true;
  const int fd = depth > 0 ? ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
  // Entries removed while the folder is read may hide others: read again
  // while a reading removes something.
  for (bool again = fd >= 0; again;) {
    again = false;
    ::lseek(fd, 0, SEEK_SET);
    alignas(dirent) char buffer[2048];
    for (ssize_t n; (n = ::getdents64(fd, reinterpret_cast<dirent*>(buffer), sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < n;) {
        const auto* entry = reinterpret_cast<const dirent*>(buffer + at);
        at += entry->d_reclen;
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        if (removeEntry(fd, entry->d_name, depth - 1)) again = true;
      }
    }
  }
  if (fd >= 0) ::close(fd);
  return ::unlinkat(parentFd, name, AT_REMOVEDIR) == 0;
}

void removeMade() {
  if (!made.there) return;
  made.there = 0;
  removeEntry(made.parentFd, made.name, deepest);
}

#ifndef __EMSCRIPTEN__
struct Taken {
  int signal;
  struct sigaction previous;
};
Taken taken[96];
int takenCount = 0;

void onSignal(int signal) {
  const int savedErrno = errno;
  removeMade();
  for (int i = 0; i < takenCount; ++i) {
    if (taken[i].signal == signal) passOn(signal, taken[i].previous);
  }
  errno = savedErrno;
}

void takeSignals() {
  takenCount = 0;
  forEachEndingSignal([](int signal, bool fault) {
    struct sigaction old {};
    // One the shell told us to ignore (nohup) stays ignored.
    if (takenCount == static_cast<int>(std::size(taken)) || sigaction(signal, nullptr, &old) != 0 ||
        old.sa_handler == SIG_IGN) {
      return;
    }
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigfillset(&action.sa_mask);
    action.sa_flags = fault ? SA_NODEFER | SA_RESETHAND : 0;
    if (sigaction(signal, &action, nullptr) == 0) taken[takenCount++] = {signal, old};
  });
}

// Puts back what was there, where the folder's handler is still the one there
// (a backend that ended meanwhile has put back its own).
void giveSignalsBack() {
  for (int i = takenCount - 1; i >= 0; --i) {
    struct sigaction now {};
    if (sigaction(taken[i].signal, nullptr, &now) == 0 && now.sa_handler == onSignal) {
      sigaction(taken[i].signal, &taken[i].previous, nullptr);
    }
  }
  takenCount = 0;
}
#else
// A page has no signals.
void takeSignals() {}
void giveSignalsBack() {}
#endif

// Every signal waits while the folder is being made known to the handlers or
// taken from them, and then goes to the action that stands.
struct SignalsHeld {
  sigset_t old;
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &old, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
};

void removeAndGiveBack() {
  const SignalsHeld held;
  removeMade();
  giveSignalsBack();
  if (made.parentFd >= 0) ::close(made.parentFd);
  made.parentFd = -1;
}

}  // namespace

ReplayFolder::ReplayFolder(const std::vector<KeptFile>& files) {
  if (made.there) throw std::runtime_error("a replay is running already");
  const std::filesystem::path temporary = std::filesystem::temp_directory_path();
  std::string pattern = (temporary / namePattern).string();
  made.parentFd = ::open(temporary.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  bool madeIt = false;
  {
    const SignalsHeld held;
    madeIt = made.parentFd >= 0 && mkdtemp(pattern.data()) != nullptr;
    if (madeIt) {
      std::memcpy(made.name, pattern.c_str() + pattern.size() + 1 - sizeof made.name, sizeof made.name);
      made.there = 1;
      takeSignals();
    }
  }
  if (!madeIt) {
    removeAndGiveBack();
    throw std::runtime_error("no temporary folder");
  }
  const std::filesystem::path path = pattern;
  for (const KeptFile& file : files) {
    const std::filesystem::path at = path / file.name;
    if (file.kind == KeptFile::Kind::regular) {
      std::ofstream out(at, std::ios::binary);
      out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
    } else if (file.kind == KeptFile::Kind::other) {
      std::error_code ignored;                         // left out, as a copy that cannot be written is
      std::filesystem::create_directory(at, ignored);  // there, but not a file to read
    }
  }
  home_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (home_ < 0 || ::chdir(path.c_str()) != 0) {
    if (home_ >= 0) ::close(home_);
    removeAndGiveBack();
    throw std::runtime_error("cannot enter a temporary folder");
  }
}

ReplayFolder::~ReplayFolder() {
  (void)!::fchdir(home_);
  ::close(home_);
  removeAndGiveBack();
}

}  // namespace console::platform::replay
