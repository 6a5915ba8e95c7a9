// The score file hiscore.mc: ten records of 32 bytes, little-endian, kept in
// the given directory (the current directory when playing).
#pragma once

#include <chrono>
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

// At game over: the table as the file holds it now, read again under the
// file's lock, with the entry sorted in and stored before the lock is let go,
// so games that end at the same time keep every score. The table becomes the
// one stored; when nothing could be stored, the table as read at the game's
// start with the entry sorted in. Returns "" or one line for the table screen:
// why the table was not stored, or what of a damaged file was left out.
//
// A file the player owns alone, with no other links, is replaced whole (a new
// file flushed and renamed over it, the directory flushed), so that it is
// always either the old table or the new one. A file that would change owner,
// group or links by that (another user's table, a group's table, one with
// other links, one in a directory the player may not write) is written in
// place under the lock; so is the file a symbolic link of the player's own
// names. A link of another user is never written through, nor any link in a
// folder shared with everyone (sticky and world-writable) that is not the
// player's. A read-only file or one that is not a regular file is left alone.
// A store waits at most ten seconds for another's.
std::string storeNewEntry(const std::filesystem::path& directory, const ScoreEntry& entry, TopTen& table);
std::string storeNewEntry(const std::filesystem::path& directory, const ScoreEntry& entry, TopTen& table,
                          std::chrono::milliseconds lockWait);
// The same rules, storing the table as given. Returns "" or why it was not stored.
std::string storeTopTen(const std::filesystem::path& directory, const TopTen& table);
std::string storeTopTen(const std::filesystem::path& directory, const TopTen& table,
                        std::chrono::milliseconds lockWait);

}  // namespace mazechase
