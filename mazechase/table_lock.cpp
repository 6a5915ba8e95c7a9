// The table's lock on a machine: flock on the score file itself, so every
// game that opens the file meets it, whatever name or link it came by.
#ifndef __EMSCRIPTEN__

#include "table_lock.hpp"

#include <sys/file.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace mazechase {

TableLock::TableLock(int fd, Mode mode, std::chrono::milliseconds wait) : fd_(fd) {
  const int operation = (mode == Mode::exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  auto pause = std::chrono::microseconds(50);
  for (;;) {
    if (::flock(fd, operation) == 0) {
      locked_ = true;
      return;
    }
    if (errno == EINTR) continue;
    // A file system without locks (some network ones): as before there were locks.
    if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP || errno == ENOSYS) return;
    if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
      error_ = errno;
      return;
    }
    // Stores take milliseconds: look again soon, a little later each time.
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::microseconds(2000));
  }
}

TableLock::~TableLock() {
  if (locked_) ::flock(fd_, LOCK_UN);
}

std::string refreshStoredFiles(const std::filesystem::path&) { return ""; }

}  // namespace mazechase

#endif
