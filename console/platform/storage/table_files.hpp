// What reading and storing a table share: its bytes read from an open file,
// and the lines that say why it was not read or stored.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>

#include "console/stored_table.hpp"

namespace console::platform {

// Reads the table of size bytes from the start of an open file into into;
// false with errno set on a read error.
bool readTableBytes(int fd, std::size_t size, TableReading& into);

// "what: the system's text for error".
std::string describe(const std::string& what, int error);
// "NAME not stored: why".
std::string notStored(const std::string& table, const std::string& why);
std::string notStored(const std::string& table, int error);

inline bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace console::platform
