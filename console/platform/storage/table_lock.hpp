// The lock that games at the same time take on a stored table: a store holds
// it exclusively from reading the table as it is now until the new table is
// written, a reading shares it. Waiting for it is bounded, so a game never
// hangs on another that stopped while it held the lock.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace console::platform {

class TableLock {
 public:
  enum class Mode { shared, exclusive };

  // Takes the lock on the table's open file fd, waiting at most wait. In the
  // browser the lock is the site's, across its tabs, and once it is held the
  // folder's files are read again from the browser's storage.
  TableLock(int fd, Mode mode, std::chrono::milliseconds wait);
  ~TableLock();
  TableLock(const TableLock&) = delete;
  TableLock& operator=(const TableLock&) = delete;

  // Held, or the file system has no locks (then nothing is waited for).
  bool held() const { return error_ == 0; }
  // 0, or why it is not held (EWOULDBLOCK when the wait ran out).
  int error() const { return error_; }

 private:
  [[maybe_unused]] int fd_ = -1;
  bool locked_ = false;
  int error_ = 0;
};

}  // namespace console::platform

namespace console::platform {

// In the browser, the table's file (named name) read again from the browser's
// storage, where other tabs store theirs; "" or the one line that says a
// damaged stored entry was found (it is replaced at once by a whole one).
// Elsewhere nothing.
std::string refreshStoredFiles(const std::filesystem::path& file, const std::string& name);

}  // namespace console::platform
