// An open file descriptor closed when it goes, a folder opened and listed, and
// whole reads and writes at an offset (a signal or a short transfer goes on where it stopped).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace console::platform {

class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { reset(); }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes it; false with errno set when closing reported an error.
  bool close();

 private:
  void reset();
  int fd_ = -1;
};

// A folder open for reading where the player may (flushing it needs that), or
// else only as a place to work in; readError gets why it could not be read.
FileDescriptor openFolder(const std::filesystem::path& folder, int* readError = nullptr);

// The names in the open folder, "." and ".." left out.
std::vector<std::string> namesIn(int folder);

// Reads up to size bytes from offset; fewer only at the end of the file. -1 on an error.
long readAt(int fd, std::uint8_t* into, std::size_t size, long offset);
bool writeAt(int fd, const std::uint8_t* from, std::size_t size, long offset);

}  // namespace console::platform
