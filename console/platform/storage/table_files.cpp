// A table's bytes from its file, and the lines said of it.
#include "platform/storage/table_files.hpp"

#include <cstdint>
#include <cstring>

#include "platform/storage/file_descriptor.hpp"

namespace console::platform {

// Fills the buffer with zeros before the read, so a file shorter than size still yields size
// bytes, and an empty one yields all zeros and true.
bool readTableBytes(int fd, std::size_t size, TableReading& into) {
  into.bytes.assign(size, 0);  // past the end: zero bytes
  into.bytesPast = 0;
  const long got = readAt(fd, into.bytes.data(), size, 0);
  if (got < 0) return false;
  std::uint8_t past = 0;
  // Only a full read can leave something behind it, so one byte is probed at offset size.
  const bool longer = got == static_cast<long>(size) && readAt(fd, &past, 1, got) == 1;
  if (!longer) return true;
  struct stat status {};
  const auto fileSize = ::fstat(fd, &status) == 0 ? static_cast<std::uintmax_t>(status.st_size) : 0;
  // With size 100 and a file of 130 bytes this gives 30; 1 stands in when fstat gives no larger
  // size.
  into.bytesPast = fileSize > size ? fileSize - size : 1;
  return true;
}

std::string describe(const std::string& what, int error) { return what + ": " + std::strerror(error); }

std::string notStored(const std::string& table, const std::string& why) { return table + " not stored: " + why; }

std::string notStored(const std::string& table, int error) { return describe(table + " not stored", error); }

}  // namespace console::platform
