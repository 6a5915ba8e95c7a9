// Reading and rewriting the score file, one 32-byte record per entry.
#include "mazechase/score_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace mazechase {

namespace {

static_assert(std::numeric_limits<float>::is_iec559, "the score is stored as an IEEE 754 single");

using Record = std::array<std::uint8_t, recordSize>;

std::uint16_t read16(const Record& r, std::size_t at) {
  return static_cast<std::uint16_t>(r[at] | (r[at + 1] << 8));
}

void write16(Record& r, std::size_t at, std::uint16_t value) {
  r[at] = static_cast<std::uint8_t>(value & 0xFF);
  r[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

ScoreEntry decodeRecord(const Record& r) {
  std::uint32_t bits = 0;
  for (std::size_t b = 0; b < 4; ++b) bits |= static_cast<std::uint32_t>(r[22 + b]) << (8 * b);
  float score = 0.0f;
  std::memcpy(&score, &bits, sizeof score);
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

}  // namespace

std::string loadTopTen(const std::filesystem::path& directory, TopTen& table) {
  table = TopTen{};
  const std::filesystem::path file = directory / scoreFileName;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) return describe("hiscore.mc could not be read", errno);
    // A first run leaves an empty score file; a directory that cannot be
    // written is noticed when a score is to be stored.
    const int created = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (created >= 0) ::close(created);
    return "";
  }
  std::array<std::uint8_t, recordSize * recordCount> bytes{};  // past the end: zero bytes
  const long got = readFully(fd, bytes.data(), bytes.size());
  const int readError = errno;
  ::close(fd);
  if (got < 0) return describe("hiscore.mc could not be read", readError);

  Record r{};
  for (std::size_t k = 0; k < recordCount; ++k) {
    std::memcpy(r.data(), bytes.data() + k * recordSize, recordSize);
    table.slots[k] = decodeRecord(r);
  }
  table.recordTail = {r[30], r[31]};
  return "";
}

std::string storeTopTen(const std::filesystem::path& directory, const TopTen& table) {
  const std::filesystem::path file = directory / scoreFileName;
  std::string temporary = (directory / (std::string(scoreFileName) + ".XXXXXX")).string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return describe("hiscore.mc not stored", errno);

  // The new file gets the old one's permissions, or the usual ones for a new file.
  struct stat old {};
  const mode_t mode = ::stat(file.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;

  std::array<std::uint8_t, recordSize * recordCount> bytes{};
  for (std::size_t k = 0; k < recordCount; ++k) {
    const Record r = encodeRecord(static_cast<int>(k + 1), table.slots[k], table.recordTail);
    std::memcpy(bytes.data() + k * recordSize, r.data(), recordSize);
  }
  const bool written = ::fchmod(fd, mode) == 0 && writeFully(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  const int writeError = errno;
  if (::close(fd) != 0 || !written) {
    ::unlink(temporary.c_str());
    return describe("hiscore.mc not stored", written ? errno : writeError);
  }
  if (::rename(temporary.c_str(), file.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(temporary.c_str());
    return describe("hiscore.mc not stored", renameError);
  }
  // Make the rename itself last: flush the directory entry too.
  const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return "";
}

}  // namespace mazechase
