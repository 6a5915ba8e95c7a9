// Reading the score file at a game's start.
#include "score_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/platform/followed_links.hpp"
#include "file_descriptor.hpp"
#include "score_records.hpp"
#include "table_lock.hpp"

namespace mazechase {

ScoreFileReport readTopTen(const std::filesystem::path& directory, TopTen& table, IfMissing ifMissing) {
  table = TopTen{};
  const std::string storage = refreshStoredFiles(directory / scoreFileName);
  const auto unreadable = [](int error) {
    return ScoreFileReport{describe("hiscore.mc could not be read", error),
                           describe(notStoredPrefix, error) + " (the file could not be read)"};
  };

  const FileDescriptor dir = openFolder(directory);
  std::string refused;
  const FileDescriptor fd(
      dir.valid() ? console::platform::openFollowingOwnLink(dir.get(), scoreFileName, O_RDONLY, refused) : -1);
  if (!fd.valid()) {
    const int error = errno;
    if (!refused.empty()) {
      return {refused + ": no table is read or stored there", std::string(notStoredPrefix) + ": " + refused};
    }
    if (error != ENOENT) return unreadable(error);
    // A first run leaves an empty score file (a dangling link gets its file
    // when a table is stored); a directory that cannot be written is noticed
    // when a score is to be stored.
    if (dir.valid() && ifMissing == IfMissing::create) {
      FileDescriptor(::openat(dir.get(), scoreFileName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    }
    return {storage, ""};
  }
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
