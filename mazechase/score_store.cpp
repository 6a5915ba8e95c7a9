// Storing a table: under the file's lock, the table read again as it is now,
// the change made to it, and the new table written before the lock is let go,
// so games that end at the same time keep every score. Everything works from
// the directory's descriptor and the file's own: no link is resolved here, the
// kernel follows the one link that may be followed (the player's own).
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "console/platform/followed_links.hpp"
#include "file_descriptor.hpp"
#include "score_file.hpp"
#include "score_records.hpp"
#include "table_lock.hpp"

namespace mazechase {

namespace {

std::string notStored(const std::string& why) { return std::string(notStoredPrefix) + ": " + why; }
std::string notStored(int error) { return describe(notStoredPrefix, error); }

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The directory, open for reading where the player may (its flush needs that)
// or else only as a place to work in.
struct Directory {
  FileDescriptor fd;
  int readError = 0;  // why it could not be opened for reading
};

Directory openDirectory(const std::filesystem::path& directory) {
  Directory dir;
  dir.fd = openFolder(directory, &dir.readError);
  return dir;
}

// How the new table goes into the file.
enum class Replace {
  // A new file renamed over the old one: a crash leaves the old table or the new one.
  byRename,
  // The records written over the old ones: the file keeps its owner, group,
  // mode and links (another user's table, one with other links, one reached
  // through the player's own link, one in a directory the player may not write).
  inPlace,
};

struct OpenedTable {
  FileDescriptor fd;
  struct stat name {};  // what the name itself is: the file, or the link to it
  bool throughLink = false;
  Replace replace = Replace::inPlace;
  std::string refused;  // "" or why the table is not stored
  bool again = false;   // the name changed while it was opened: open it again
};

// The group a new file in the directory gets.
gid_t newFileGroup(const struct stat& dir) { return (dir.st_mode & S_ISGID) != 0 ? dir.st_gid : ::getegid(); }

OpenedTable openForStore(int dirFd) {
  OpenedTable t;
  struct stat dir {};
  if (::fstat(dirFd, &dir) != 0) {
    t.refused = notStored(errno);
    return t;
  }
  constexpr int openFlags = O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  if (::fstatat(dirFd, scoreFileName, &t.name, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) {
      t.refused = notStored(errno);
      return t;
    }
    t.fd = FileDescriptor(::openat(dirFd, scoreFileName, openFlags | O_CREAT | O_EXCL | O_NOFOLLOW, 0666));
    if (!t.fd.valid()) {
      t.again = errno == EEXIST;  // another game made it first
      if (!t.again) t.refused = notStored(errno);
      return t;
    }
    ::fstat(t.fd.get(), &t.name);
  } else if (S_ISLNK(t.name.st_mode)) {
    const std::string notFollowed = console::platform::whyLinkIsNotFollowed(scoreFileName, t.name, dir);
    if (!notFollowed.empty()) {
      t.refused = notStored(notFollowed);
      return t;
    }
    t.throughLink = true;
    // What it leads to is looked at first: a FIFO or a device is never opened.
    struct stat target {};
    if (::fstatat(dirFd, scoreFileName, &target, 0) == 0 && !S_ISREG(target.st_mode)) {
      t.refused = S_ISDIR(target.st_mode) ? notStored(EISDIR) + " (the file could not be read)"
                                          : notStored("hiscore.mc is not a regular file");
      return t;
    }
    // The kernel follows it, and makes the file of a dangling one.
    t.fd = FileDescriptor(::openat(dirFd, scoreFileName, openFlags | O_CREAT, 0666));
    if (!t.fd.valid()) {
      const int error = errno;
      t.refused = error == EACCES || error == EPERM ? notStored("hiscore.mc is read-only") : notStored(error);
      return t;
    }
    struct stat now {};
    t.again = ::fstatat(dirFd, scoreFileName, &now, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(now, t.name);
    if (t.again) return t;
  } else {
    // Looked at before it is opened: opening a FIFO or a device could wait forever.
    if (S_ISDIR(t.name.st_mode)) {
      t.refused = notStored(EISDIR) + " (the file could not be read)";
      return t;
    }
    if (!S_ISREG(t.name.st_mode)) {
      t.refused = notStored("hiscore.mc is not a regular file");
      return t;
    }
    t.fd = FileDescriptor(::openat(dirFd, scoreFileName, openFlags | O_NOFOLLOW));
    if (!t.fd.valid()) {
      const int error = errno;
      t.again = error == ELOOP || error == ENOENT;  // became a link, or went
      if (t.again) return t;
      const FileDescriptor readable(::openat(dirFd, scoreFileName, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
      t.refused = readable.valid() ? notStored("hiscore.mc is read-only")
                                   : notStored(error) + " (the file could not be read)";
      return t;
    }
    ::fstat(t.fd.get(), &t.name);  // the file opened, should the name have changed meanwhile
  }

  struct stat file {};
  if (::fstat(t.fd.get(), &file) != 0 || !S_ISREG(file.st_mode)) {
    t.refused = notStored("hiscore.mc is not a regular file");
    return t;
  }
  // A file that no one may write counts as read-only also for root, who could.
  if ((file.st_mode & 0222) == 0) {
    t.refused = notStored("hiscore.mc is read-only");
    return t;
  }
  const bool newFileIsTheSame = file.st_uid == ::geteuid() && file.st_gid == newFileGroup(dir) && file.st_nlink == 1;
  t.replace = !t.throughLink && newFileIsTheSame ? Replace::byRename : Replace::inPlace;
  return t;
}

// Whether the name still leads to the locked file: a store that renamed a new
// file over it meanwhile leaves the lock on a file no longer in use.
bool stillInPlace(int dirFd, const OpenedTable& t) {
  struct stat name {};
  struct stat named {};
  struct stat file {};
  if (::fstatat(dirFd, scoreFileName, &name, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(name, t.name)) return false;
  if (!t.throughLink) return true;
  return ::fstatat(dirFd, scoreFileName, &named, 0) == 0 && ::fstat(t.fd.get(), &file) == 0 && sameFile(named, file);
}

// Temporary files are named after their writer; one is named only once it is
// whole and renamed at once, under the lock. One found by a writer that holds
// the lock is stale when its writer has gone or it is older than a minute
// (its number may belong to another process by now).
constexpr const char* temporaryPrefix = "hiscore.mc.new-";

std::string temporaryName() { return temporaryPrefix + std::to_string(::getpid()); }

void removeStaleTemporaries(int dirFd) {
  const std::string prefix = temporaryPrefix;
  const std::time_t now = std::time(nullptr);
  for (const std::string& name : namesIn(dirFd)) {
    if (name.rfind(prefix, 0) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    struct stat status {};
    if (::fstatat(dirFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode)) continue;
    const auto writer = static_cast<pid_t>(std::stol(digits));
    const bool writerGone = writer == ::getpid() || (::kill(writer, 0) != 0 && errno == ESRCH);
    const bool old = now - status.st_mtime > 60 || status.st_mtime - now > 60;
    if (writerGone || old) ::unlinkat(dirFd, name.c_str(), 0);
  }
}

bool giveName(int fd, int dirFd, const std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), dirFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  return ::linkat(fd, "", dirFd, name.c_str(), AT_EMPTY_PATH) == 0;
}

// Writes and flushes the new table and gives it the temporary name; 0 or the
// error. Unnamed, the file is written first as an unnamed one in the
// directory, so that a writer killed while it writes and flushes leaves
// nothing behind; the file is named only once it is whole.
int writeTemporary(int dirFd, const std::string& name, mode_t mode, const TableBytes& bytes, bool unnamed) {
  constexpr int namedFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  FileDescriptor fd(unnamed ? ::openat(dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode)
                            : ::openat(dirFd, name.c_str(), namedFlags, mode));
  if (!fd.valid()) return errno;
  bool done = ::fchmod(fd.get(), mode) == 0 && writeAt(fd.get(), bytes.data(), bytes.size(), 0) &&
              ::fsync(fd.get()) == 0;
  int error = errno;
  if (done && unnamed) {
    done = giveName(fd.get(), dirFd, name);
    error = errno;
  }
  if (!fd.close() && done) {
    done = false;
    error = errno;
  }
  if (done) return 0;
  if (!unnamed) ::unlinkat(dirFd, name.c_str(), 0);
  return error;
}

// The new file while it is being named: held locked, so that a store that
// opens it as soon as it is the table waits until the one that wrote it has
// done what it keeps beside the table.
struct HeldNewFile {
  FileDescriptor fd;
  std::optional<TableLock> lock;
};

// "" or why not; cannotRename is set when the directory takes no new file.
std::string writeByRename(const Directory& dir, const TableBytes& bytes, mode_t mode, bool& cannotRename,
                          HeldNewFile& held) {
  const int dirFd = dir.fd.get();
  removeStaleTemporaries(dirFd);
  const std::string named = temporaryName();
  // A file system without unnamed files, or no way to name one (no /proc), gets a named file from the start.
  int error = writeTemporary(dirFd, named, mode, bytes, true);
  if (error != 0 && error != EFBIG && error != ENOSPC && error != EDQUOT && error != EROFS) {
    error = writeTemporary(dirFd, named, mode, bytes, false);
  }
  if (error == EACCES || error == EPERM) {
    cannotRename = true;
    return notStored(error);
  }
  if (error != 0) return notStored(error);
  // A reading shares the lock, a store waits for it (a reading in the browser takes none).
  held.fd = FileDescriptor(::openat(dirFd, named.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (held.fd.valid()) held.lock.emplace(held.fd.get(), TableLock::Mode::shared, std::chrono::milliseconds(0));
  // Only a kill between the naming and this rename can leave the temporary
  // file; the next writer removes it.
  if (::renameat(dirFd, named.c_str(), dirFd, scoreFileName) != 0) {
    error = errno;
    ::unlinkat(dirFd, named.c_str(), 0);
    return notStored(error);
  }
  // The rename lasts only once the directory is flushed too.
  if (dir.readError != 0) return notStored(dir.readError) + " (flushing the folder)";
  if (::fsync(dirFd) != 0) return notStored(errno) + " (flushing the folder)";
  return "";
}

// The records over the old ones, anything past them cut off, then flushed. A
// crash in the middle (the power gone, not a kill: the write is one call) can
// leave a table mixed of the old and the new records.
std::string writeInPlace(int fd, const TableBytes& bytes) {
  if (!writeAt(fd, bytes.data(), bytes.size(), 0)) return notStored(errno);
  struct stat status {};
  if (::fstat(fd, &status) == 0 && status.st_size > static_cast<off_t>(bytes.size()) &&
      ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
    return notStored(errno);
  }
  if (::fsync(fd) != 0) return notStored(errno);
  return "";
}

// Under the lock: the table read again, changed and written, with what is
// kept beside it; result gets the table written. Returns "" or why not, and
// the damage the reading found in damage.
std::string updateTable(const std::filesystem::path& directory, const std::function<void(TopTen&)>& change,
                        TopTen& result, std::string& damage, std::chrono::milliseconds wait,
                        const BesideTheTable& beside) {
  const Directory dir = openDirectory(directory);
  if (!dir.fd.valid()) return notStored(errno);
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    OpenedTable t = openForStore(dir.fd.get());
    if (!t.refused.empty()) return t.refused;
    if (t.again) continue;
    using std::chrono::milliseconds;
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
    const TableLock lock(t.fd.get(), TableLock::Mode::exclusive, std::max(left, milliseconds(0)));
    if (lock.error() == EWOULDBLOCK) return notStored("another game kept it locked");
    if (!lock.held()) return notStored(lock.error());
    if (!stillInPlace(dir.fd.get(), t)) continue;

    TopTen now;
    if (!readTableFrom(t.fd.get(), now, damage)) return notStored(errno) + " (the file could not be read)";
    const TopTen before = now;
    change(now);
    const TableBytes bytes = encodeTable(now);
    struct stat file {};
    struct stat folder {};
    ::fstat(t.fd.get(), &file);
    ::fstat(dir.fd.get(), &folder);
    const TableFolder where{dir.fd.get(), folder, file};
    if (beside.beforeWrite) beside.beforeWrite(where, before, now);
    std::string problem;
    bool cannotRename = false;
    HeldNewFile held;
    if (t.replace == Replace::byRename) problem = writeByRename(dir, bytes, file.st_mode & 07777, cannotRename, held);
    if (t.replace == Replace::inPlace || cannotRename) problem = writeInPlace(t.fd.get(), bytes);
    if (problem.empty()) result = now;
    if (beside.afterWrite) beside.afterWrite(where, now, problem.empty());
    return problem;
  }
  return notStored("hiscore.mc kept changing");
}

constexpr auto lockWait = std::chrono::seconds(10);

}  // namespace

std::string storeNewEntry(const std::filesystem::path& directory, const ScoreEntry& entry, TopTen& table) {
  return storeNewEntry(directory, entry, table, lockWait);
}

std::string storeNewEntry(const std::filesystem::path& directory, const ScoreEntry& entry, TopTen& table,
                          std::chrono::milliseconds wait) {
  return storeNewEntry(directory, entry, table, wait, {});
}

std::string storeNewEntry(const std::filesystem::path& directory, const ScoreEntry& entry, TopTen& table,
                          const BesideTheTable& beside) {
  return storeNewEntry(directory, entry, table, lockWait, beside);
}

std::string storeNewEntry(const std::filesystem::path& directory, const ScoreEntry& entry, TopTen& table,
                          std::chrono::milliseconds wait, const BesideTheTable& beside) {
  std::string damage;
  const std::string problem =
      updateTable(directory, [&](TopTen& now) { enterScore(now, entry); }, table, damage, wait, beside);
  if (!problem.empty()) enterScore(table, entry);  // shown all the same
  return problem.empty() ? damage : problem;
}

std::string storeTopTen(const std::filesystem::path& directory, const TopTen& table) {
  return storeTopTen(directory, table, lockWait);
}

std::string storeTopTen(const std::filesystem::path& directory, const TopTen& table, std::chrono::milliseconds wait) {
  TopTen written;
  std::string damage;
  return updateTable(directory, [&](TopTen& now) { now = table; }, written, damage, wait, {});
}

}  // namespace mazechase
