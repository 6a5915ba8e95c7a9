// The table's lock in the browser: the site's lock across its tabs (Web
// Locks), taken by the page's side in stored_table.js, which also reads the
// table's file again from the browser's storage once it is held.
#include "platform/storage/table_lock.hpp"

#include <cerrno>

extern "C" {
// Waits until the lock on the file at path is held, at most waitMillis: 0,
// 1 when the wait ran out, 2 added when its stored entry was damaged.
int web_table_lock(const char* path, int waitMillis);
void web_table_unlock();
// The path an open file was opened by.
void web_open_file_path(int fd, char* into, int size);
}

namespace console::platform {

namespace {

constexpr int timedOut = 1;
constexpr int entryDamaged = 2;

}  // namespace

TableLock::TableLock(int fd, Mode mode, std::chrono::milliseconds wait) : fd_(fd) {
  // A reading in the browser is whole anyway: the page runs one thing at a time.
  if (mode == Mode::shared) return;
  char path[4096];
  web_open_file_path(fd, path, sizeof path);
  const int outcome = web_table_lock(path, static_cast<int>(wait.count()));
  if ((outcome & timedOut) != 0) {
    error_ = EWOULDBLOCK;
    return;
  }
  locked_ = true;
}

TableLock::~TableLock() {
  if (locked_) web_table_unlock();
}

std::string refreshStoredFiles(const std::filesystem::path& file, const std::string& name) {
  const std::string path = std::filesystem::absolute(file).lexically_normal().string();
  const int outcome = web_table_lock(path.c_str(), 2000);
  if ((outcome & timedOut) != 0) return "";
  web_table_unlock();
  return (outcome & entryDamaged) != 0 ? name + " was damaged in the browser's storage: replaced" : "";
}

}  // namespace console::platform
