// Reading the score file at a game's start.
#include "mazechase/score_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "mazechase/file_descriptor.hpp"
#include "mazechase/score_records.hpp"
#include "mazechase/table_lock.hpp"

namespace mazechase {

ScoreFileReport readTopTen(const std::filesystem::path& directory, TopTen& table) {
  table = TopTen{};
  const std::filesystem::path file = directory / scoreFileName;
  const std::string storage = refreshStoredFiles(file);
  const auto unreadable = [](int error) {
    return ScoreFileReport{describe("hiscore.mc could not be read", error),
                           describe(notStoredPrefix, error) + " (the file could not be read)"};
  };
  const ScoreFileReport notAFile{"hiscore.mc is not a regular file: no table is read or stored there",
                                 std::string(notStoredPrefix) + ": hiscore.mc is not a regular file"};

  // Looked at before it is opened: opening a FIFO or a device could wait forever.
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) {
    if (errno != ENOENT) return unreadable(errno);
    // A first run leaves an empty score file (a dangling link gets its file
    // when a table is stored); a directory that cannot be written is noticed
    // when a score is to be stored.
    const int created = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (created >= 0) ::close(created);
    return {storage, ""};
  }
  if (S_ISDIR(status.st_mode)) return unreadable(EISDIR);
  if (!S_ISREG(status.st_mode)) return notAFile;
  const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid()) return unreadable(errno);
  if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return notAFile;  // replaced meanwhile
  // A table being written in place is read once it is whole; one kept locked
  // too long is read as it is (the game over reads it again).
  const TableLock lock(fd.get(), TableLock::Mode::shared, std::chrono::seconds(2));
  std::string damage;
  if (!readTableFrom(fd.get(), table, damage)) {
    const int error = errno;
    table = TopTen{};
    return unreadable(error);
  }
  return {storage.empty() ? damage : storage, ""};
}

std::string loadTopTen(const std::filesystem::path& directory, TopTen& table) {
  return readTopTen(directory, table).message;
}

}  // namespace mazechase
