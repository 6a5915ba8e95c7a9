// Reading a table at a game's start, and looking for a file beside it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/stored_table.hpp"
#include "platform/followed_links.hpp"
#include "platform/storage/file_descriptor.hpp"
#include "platform/storage/table_files.hpp"
#include "platform/storage/table_lock.hpp"

namespace console {

TableReading readStoredTable(const StoredTable& table, IfMissing ifMissing) {
  using namespace platform;
  const std::string& name = table.name;
  TableReading reading;
  reading.bytes.assign(table.size, 0);
  reading.problem = refreshStoredFiles(table.folder / name, name);
  const auto unreadable = [&](int error) {
    reading.bytes.assign(table.size, 0);
    reading.bytesPast = 0;
    reading.problem = describe(name + " could not be read", error);
    reading.notStored = notStored(name, error) + " (the file could not be read)";
    return reading;
  };

  const FileDescriptor dir = openFolder(table.folder);
  std::string refused;
  const FileDescriptor fd(dir.valid() ? openFollowingOwnLink(dir.get(), name, O_RDONLY, refused) : -1);
  if (!fd.valid()) {
    const int error = errno;
    if (!refused.empty()) {
      reading.problem = refused + ": no table is read or stored there";
      reading.notStored = notStored(name, refused);
      return reading;
    }
    if (error != ENOENT) return unreadable(error);
    // A first run leaves an empty file (a dangling link gets its file when a
    // table is stored); a folder that cannot be written is noticed when a
    // table is to be stored.
    if (dir.valid() && ifMissing == IfMissing::create) {
      FileDescriptor(::openat(dir.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    }
    return reading;
  }
  // A table being written in place is read once it is whole; one kept locked
  // too long is read as it is (a store reads it again).
  const TableLock lock(fd.get(), TableLock::Mode::shared, std::chrono::seconds(2));
  if (!readTableBytes(fd.get(), table.size, reading)) return unreadable(errno);
  return reading;
}

bool besideFileFound(const StoredTable& table, const std::string& file, std::string& refused) {
  using namespace platform;
  const FileDescriptor here = openFolder(table.folder);
  const FileDescriptor folder(
      here.valid() ? openFollowingOwnLink(here.get(), table.besideFolder, O_RDONLY | O_DIRECTORY, refused) : -1);
  struct stat found {};
  return folder.valid() && ::fstatat(folder.get(), file.c_str(), &found, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISREG(found.st_mode);
}

}  // namespace console
