// Closing descriptors, opening folders and whole transfers.
#include "file_descriptor.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace mazechase {

bool FileDescriptor::close() {
  if (fd_ < 0) return true;
  // The member is cleared before closing, so a second call returns true and cannot close a number
  // the system has since given to another file.
  const int fd = std::exchange(fd_, -1);
  return ::close(fd) == 0;
}

void FileDescriptor::reset() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

FileDescriptor openFolder(const std::filesystem::path& folder, int* readError) {
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // With no such folder, readError stays untouched, which tells an absent folder from an
  // unreadable one.
  if (fd.valid() || errno == ENOENT || errno == ENOTDIR) return fd;
  if (readError != nullptr) *readError = errno;
  // O_PATH needs no read permission on the folder itself; the descriptor can still serve as the
  // base for openat.
  return FileDescriptor(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

std::vector<std::string> namesIn(int folder) {
  std::vector<std::string> names;
  // A descriptor of its own, because closedir closes the one it was given and the caller's must
  // stay open.
  const int listFd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listFd < 0) return names;
  DIR* listing = ::fdopendir(listFd);
  if (listing == nullptr) {
    ::close(listFd);
    return names;
  }
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(listing);
  return names;
}

long readAt(int fd, std::uint8_t* into, std::size_t size, long offset) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, into + done, size - done, offset + static_cast<long>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    // End of file is no error: 400 bytes asked of a 300-byte file from offset 0 return 300, so
    // callers compare the count.
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<long>(done);
}

bool writeAt(int fd, const std::uint8_t* from, std::size_t size, long offset) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd, from + done, size - done, offset + static_cast<long>(done));
    if (n < 0 && errno == EINTR) continue;
    // Zero bytes written counts as failure, or the loop could repeat forever.
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace mazechase
