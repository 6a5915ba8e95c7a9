/*
 * Judges whether a path may take a recording, then makes the file the recording is first written
 * to. whyNotRecordedAt creates and changes nothing: it compares the path with the kept files,
 * looks at what stands there and tests the folder. newFileBeside repeats none of those checks, so
 * a caller has to ask first. The new file lies in the same folder as the path, which lets a later
 * rename put it in place in one step.
 */
#include "replay/recording_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "replay/replay_file.hpp"

namespace console::platform::replay {

namespace {

// An inode number is unique only within its device, so both must match; two spellings of one
// folder then compare equal.
bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether path names, or will name, one of the files the program keeps in the current directory.
bool isKeptFile(const std::filesystem::path& path, const std::vector<std::string>& keptFiles) {
  const std::string name = path.filename().string();
  if (std::find(keptFiles.begin(), keptFiles.end(), name) == keptFiles.end()) return false;
  // A bare name has an empty parent, which stat would refuse, so it stands for the current
  // directory.
  const std::string folder = path.has_parent_path() ? path.parent_path().string() : ".";
  struct stat here {
  }, there{};
  return ::stat(".", &here) == 0 && ::stat(folder.c_str(), &there) == 0 && sameFile(here, there);
}

// Whether the regular file begins as a replay does; an empty one counts, as it holds nothing.
std::optional<std::string> whyNotAReplay(const std::string& path) {
  // O_NONBLOCK keeps the open from waiting if the path has become a FIFO since the caller's lstat;
  // O_NOFOLLOW likewise makes a link fail here.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::strerror(errno);
  char start[sizeof magic];
  std::size_t got = 0;
  while (got < sizeof start) {
    const ssize_t n = ::read(fd, start + got, sizeof start - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got == 0 || (got == sizeof start && std::memcmp(start, magic, sizeof magic) == 0)) return std::nullopt;
  return "it is not a replay";
}

}  // namespace

std::optional<std::string> whyNotRecordedAt(const std::string& path, const std::vector<std::string>& keptFiles) {
  const auto cannotWrite = [&](int error) { return "cannot write " + path + ": " + std::strerror(error); };
  const auto willNot = [&](const std::string& why) { return "will not record over " + path + ": " + why; };
  const std::filesystem::path named(path);
  if (isKeptFile(named, keptFiles)) return willNot("the program keeps its own file there");
  struct stat st {};
  // lstat looks at a link itself, so even a link to a replay, or to nothing, is refused as not a
  // regular file.
  if (::lstat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return willNot("it is not a regular file");
    if (auto why = whyNotAReplay(path)) return willNot(*why);
  } else if (errno != ENOENT) {
    return cannotWrite(errno);
  }
  const std::string folder = named.has_parent_path() ? named.parent_path().string() : ".";
  // Creating and renaming need write and search permission on the folder; the mode of an existing
  // file plays no part.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return cannotWrite(errno);
  return std::nullopt;
}

FileBeside newFileBeside(const std::string& path) {
  struct stat old {};
  const bool replacing = ::stat(path.c_str(), &old) == 0;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::uint64_t seed = static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(::getpid()) << 32);
  constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    FileBeside file{-1, path + "."};
    for (int i = 0; i < 6; ++i) {
      seed = seed * 6364136223846793005u + 1442695040888963407u;
      // The low bits of such a generator repeat after short periods, so the letter comes from the
      // high ones. The subtracted 1 leaves out the closing null, giving 62 choices.
      file.path += letters[(seed >> 33) % (sizeof letters - 1)];
    }
    // O_EXCL: a file or link already there, anyone's, is never opened.
    file.fd = ::open(file.path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (file.fd >= 0) {
      // The mode given to open is narrowed by the umask; fchmod sets the old file's permission
      // bits exactly.
      if (replacing) ::fchmod(file.fd, old.st_mode & 0777);
      return file;
    }
    // Another name helps only against a name already taken; other errors would come again.
    if (errno != EEXIST) break;
  }
  return {};
}

}  // namespace console::platform::replay
