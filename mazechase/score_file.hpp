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

// Reads entries 1 to 10; a missing file is created empty and reads as ten
// empty entries, a short one as far as it goes. Returns "" or, when a file is
// there but cannot be read, why (the table then reads empty).
std::string loadTopTen(const std::filesystem::path& directory, TopTen& table);

// Writes the ten records to a new file beside the score file, flushes it to
// the disk and renames it over the score file, so that the file is always
// either the old table or the new one. Returns "" or why it was not stored.
std::string storeTopTen(const std::filesystem::path& directory, const TopTen& table);

}  // namespace mazechase
