// The score file hiscore.mc: ten records of 32 bytes, little-endian, kept in
// the given directory (the current directory when playing).
#pragma once

#include <filesystem>
#include <string>

#include "mazechase/top_ten.hpp"

namespace mazechase {

inline constexpr const char* scoreFileName = "hiscore.mc";
inline constexpr std::size_t recordSize = 32;
inline constexpr std::size_t recordCount = 10;

// What reading the score file found, for the table screens.
struct ScoreFileReport {
  // "" or one line for the first table screen: why the file could not be
  // read, or what of a damaged file was dropped.
  std::string message;
  // "" or why no table is ever stored: a file is there that cannot be read, or
  // is not a regular file, and replacing it would lose what it holds.
  std::string notStored;
};

// Reads entries 1 to 10; a missing file is created empty and reads as ten
// empty entries, a short one as far as it goes. A record whose score is not a
// finite number reads as an empty entry, and bytes past the ten records are
// left out; both are reported. A file that is not a regular file (a FIFO, a
// device) is never opened, and reads as ten empty entries.
ScoreFileReport readTopTen(const std::filesystem::path& directory, TopTen& table);
// The same, giving the report's message alone.
std::string loadTopTen(const std::filesystem::path& directory, TopTen& table);

// Writes the ten records to a new file beside the score file (beside the file a
// link names, when the score file is a symbolic link), flushes it to the disk
// and renames it over the old one, so that the file is always either the old
// table or the new one. A read-only file or one that is not a regular file is
// left alone. Returns "" or why the table was not stored.
std::string storeTopTen(const std::filesystem::path& directory, const TopTen& table);

}  // namespace mazechase
