// Reading and rewriting the score file, one 32-byte record per entry.
#include "mazechase/score_file.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace mazechase {

namespace {

static_assert(std::numeric_limits<float>::is_iec559, "the score is stored as an IEEE 754 single");

using Record = std::array<std::uint8_t, recordSize>;
using TableBytes = std::array<std::uint8_t, recordSize * recordCount>;

std::uint16_t read16(const Record& r, std::size_t at) {
  return static_cast<std::uint16_t>(r[at] | (r[at + 1] << 8));
}

void write16(Record& r, std::size_t at, std::uint16_t value) {
  r[at] = static_cast<std::uint8_t>(value & 0xFF);
  r[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

float scoreOf(const Record& r) {
  std::uint32_t bits = 0;
  for (std::size_t b = 0; b < 4; ++b) bits |= static_cast<std::uint32_t>(r[22 + b]) << (8 * b);
  float score = 0.0f;
  std::memcpy(&score, &bits, sizeof score);
  return score;
}

bool scoreIsFinite(const Record& r) { return std::isfinite(scoreOf(r)); }

ScoreEntry decodeRecord(const Record& r) {
  const float score = scoreOf(r);
  ScoreEntry entry;
  if (!std::isfinite(score)) return entry;  // a damaged record counts as an empty line
  for (std::size_t i = 0; i < nameLength; ++i) entry.name[i] = static_cast<char>(r[2 + i]);
  entry.score = score;
  entry.screens = static_cast<std::int16_t>(read16(r, 26));
  entry.ghosts = static_cast<std::int16_t>(read16(r, 28));
  return entry;
}

Record encodeRecord(int rank, const ScoreEntry& entry, const std::array<std::uint8_t, 2>& tail) {
  Record r{};
  write16(r, 0, static_cast<std::uint16_t>(rank));
  for (std::size_t i = 0; i < nameLength; ++i) r[2 + i] = static_cast<std::uint8_t>(entry.name[i]);
  std::uint32_t bits = 0;
  std::memcpy(&bits, &entry.score, sizeof bits);
  for (std::size_t b = 0; b < 4; ++b) r[22 + b] = static_cast<std::uint8_t>(bits >> (8 * b));
  write16(r, 26, static_cast<std::uint16_t>(entry.screens));
  write16(r, 28, static_cast<std::uint16_t>(entry.ghosts));
  r[30] = tail[0];
  r[31] = tail[1];
  return r;
}

std::string describe(const char* what, int error) { return std::string(what) + ": " + std::strerror(error); }

constexpr const char* notStoredPrefix = "hiscore.mc not stored";

// Reads up to size bytes; fewer only at the end of the file. -1 on an error.
long readFully(int fd, std::uint8_t* into, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, into + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<long>(done);
}

bool writeFully(int fd, const std::uint8_t* from, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, from + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The one line that says what of a damaged file was left out; it fits a row.
std::string damageReport(const std::vector<std::size_t>& droppedEntries, std::uintmax_t bytesPastTable) {
  if (droppedEntries.empty() && bytesPastTable == 0) return "";
  std::string text = "hiscore.mc damaged:";
  if (!droppedEntries.empty()) {
    if (droppedEntries.size() == 1) {
      text += " entry " + std::to_string(droppedEntries.front());
    } else if (droppedEntries.size() <= 3) {
      text += " entries";
      for (std::size_t i = 0; i < droppedEntries.size(); ++i) {
        text += (i == 0 ? " " : i + 1 == droppedEntries.size() ? " and " : ", ") + std::to_string(droppedEntries[i]);
      }
    } else {
      text += " " + std::to_string(droppedEntries.size()) + " entries";
    }
    text += " dropped";
  }
  if (bytesPastTable > 0) {
    text += droppedEntries.empty() ? " " : ", ";
    text += std::to_string(bytesPastTable) + (bytesPastTable == 1 ? " extra byte" : " extra bytes") + " cut off";
  }
  return text;
}

// The file a chain of symbolic links ends at (the path itself when it is no link).
std::filesystem::path followLinks(std::filesystem::path path) {
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error)) || error) return path;
    const std::filesystem::path target = std::filesystem::read_symlink(path, error);
    if (error) return path;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path;
}

// A temporary file is named after the writer's process, so that one left by a
// writer killed between naming it and renaming it is known to be stale.
std::string temporaryPrefix(const std::filesystem::path& target) { return target.filename().string() + ".new-"; }

void removeStaleTemporaries(const std::filesystem::path& target) {
  const std::string prefix = temporaryPrefix(target);
  const std::filesystem::path directory = target.parent_path().empty() ? "." : target.parent_path();
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
    const auto writer = static_cast<pid_t>(std::stol(digits));
    if (writer == ::getpid() || (::kill(writer, 0) != 0 && errno == ESRCH)) ::unlink(entry.path().c_str());
  }
}

bool giveName(int fd, const std::filesystem::path& named) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, named.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  return ::linkat(fd, "", AT_FDCWD, named.c_str(), AT_EMPTY_PATH) == 0;
}

// Writes and flushes the new table and gives it the temporary name; 0 or the
// error. Unnamed, the file is written first as an unnamed one in the
// directory, so that a writer killed while it writes and flushes leaves
// nothing behind; the file is named only once it is whole.
int writeTemporary(const std::filesystem::path& directory, const std::filesystem::path& named, mode_t mode,
                   const TableBytes& bytes, bool unnamed) {
  const int fd = unnamed ? ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode)
                         : ::open(named.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return errno;
  bool done = ::fchmod(fd, mode) == 0 && writeFully(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  int error = errno;
  if (done && unnamed) {
    done = giveName(fd, named);
    error = errno;
  }
  if (::close(fd) != 0 && done) {
    done = false;
    error = errno;
  }
  if (done) return 0;
  if (!unnamed) ::unlink(named.c_str());
  return error;
}

bool isReadOnly(const std::filesystem::path& file, const struct stat& status) {
  // A file that no one may write counts as read-only also for root, who could.
  return (status.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0;
}

}  // namespace

ScoreFileReport readTopTen(const std::filesystem::path& directory, TopTen& table) {
  table = TopTen{};
  const std::filesystem::path file = directory / scoreFileName;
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
    return {};
  }
  if (S_ISDIR(status.st_mode)) return unreadable(EISDIR);
  if (!S_ISREG(status.st_mode)) return notAFile;
  removeStaleTemporaries(followLinks(file));
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return unreadable(errno);
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {  // replaced meanwhile
    ::close(fd);
    return notAFile;
  }
  TableBytes bytes{};  // past the end: zero bytes
  const long got = readFully(fd, bytes.data(), bytes.size());
  const int readError = errno;
  std::uint8_t past = 0;
  const bool longer = got == static_cast<long>(bytes.size()) && readFully(fd, &past, 1) == 1;
  ::close(fd);
  if (got < 0) return unreadable(readError);

  std::vector<std::size_t> dropped;
  Record r{};
  for (std::size_t k = 0; k < recordCount; ++k) {
    std::memcpy(r.data(), bytes.data() + k * recordSize, recordSize);
    if (!scoreIsFinite(r)) dropped.push_back(k + 1);
    table.slots[k] = decodeRecord(r);
  }
  table.recordTail = {r[30], r[31]};
  const auto size = static_cast<std::uintmax_t>(status.st_size);
  const std::uintmax_t bytesPast = !longer ? 0 : size > bytes.size() ? size - bytes.size() : 1;
  return {damageReport(dropped, bytesPast), ""};
}

std::string loadTopTen(const std::filesystem::path& directory, TopTen& table) {
  return readTopTen(directory, table).message;
}

std::string storeTopTen(const std::filesystem::path& directory, const TopTen& table) {
  // Through a symbolic link to the file it names: the link stays a link.
  const std::filesystem::path target = followLinks(directory / scoreFileName);
  const std::filesystem::path targetDirectory = target.parent_path().empty() ? "." : target.parent_path();

  // The new file gets the old one's permissions, or the usual ones for a new file.
  mode_t mode = 0644;
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0) {
    if (!S_ISREG(old.st_mode)) return std::string(notStoredPrefix) + ": hiscore.mc is not a regular file";
    if (isReadOnly(target, old)) return std::string(notStoredPrefix) + ": hiscore.mc is read-only";
    mode = old.st_mode & 07777;
  } else if (errno != ENOENT) {
    return describe(notStoredPrefix, errno);
  }

  removeStaleTemporaries(target);
  const std::filesystem::path named = targetDirectory / (temporaryPrefix(target) + std::to_string(::getpid()));
  TableBytes bytes{};
  for (std::size_t k = 0; k < recordCount; ++k) {
    const Record r = encodeRecord(static_cast<int>(k + 1), table.slots[k], table.recordTail);
    std::memcpy(bytes.data() + k * recordSize, r.data(), recordSize);
  }
  // A file system without unnamed files, or no way to name one (no /proc), gets a named file from the start.
  int error = writeTemporary(targetDirectory, named, mode, bytes, true);
  if (error != 0 && error != EFBIG && error != ENOSPC && error != EDQUOT && error != EROFS) {
    error = writeTemporary(targetDirectory, named, mode, bytes, false);
  }
  if (error != 0) return describe(notStoredPrefix, error);
  // Only a kill between the naming and this rename can leave the temporary
  // file; the next writer, or the next reading of the table, removes it.
  if (::rename(named.c_str(), target.c_str()) != 0) {
    error = errno;
    ::unlink(named.c_str());
    return describe(notStoredPrefix, error);
  }
  // Make the rename itself last: flush the directory entry too.
  const int dirFd = ::open(targetDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return "";
}

}  // namespace mazechase
