// The score file hiscore.mc: ten records of 32 bytes, little-endian, kept in
// the given directory (the current directory when playing).
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "top_ten.hpp"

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

enum class IfMissing { create, leave };

// Reads entries 1 to 10; a missing file is created empty (unless left) and
// reads as ten empty entries, a short one as far as it goes. A record whose
// score is not a finite number reads as an empty entry, and bytes past the ten
// records are left out; both are reported. A file that is not a regular file
// (a FIFO, a device) is never opened, nor a link that a store would not write
// through; both read as ten empty entries, and no table is stored there.
ScoreFileReport readTopTen(const std::filesystem::path& directory, TopTen& table,
                           IfMissing ifMissing = IfMissing::create);
// The same, giving the report's message alone.
std::string loadTopTen(const std::filesystem::path& directory, TopTen& table);

// The table's folder while a store holds the table's lock.
struct TableFolder {
  int fd;                     // opened from the folder's name once; every file beside the table is opened from it
  const struct stat& folder;  // the folder
  const struct stat& table;   // the table's file (its group and mode are the new table's)
};

// Files kept beside the table by the rules of its store: changed while the
// lock is held, from the table as it is written.
struct BesideTheTable {
  // Before the new table is written: the table it replaces, and the new one.
  std::function<void(const TableFolder&, const TopTen& before, const TopTen& after)> beforeWrite;
  // Once it is written (stored) or could not be.
  std::function<void(const TableFolder&, const TopTen& written, bool stored)> afterWrite;
};

// At game over: the table as the file holds it now, read again under the
// file's lock, with the entry sorted in and stored before the lock is let go,
// so games that end at the same time keep every score. The table becomes the
// one stored; when nothing could be stored, the table as read at the game's
// start with the entry sorted in. Returns "" or one line for the table screen:
// why the table was not stored, or what of a damaged file was left out.
//
// A file the player owns alone, with no other links, is replaced whole (a new
// file flushed and renamed over it, the directory flushed), so that it is
// always either the old table or the new one; the new file is locked before
// it is named, so what is kept beside the table is done under the lock too.
// A file that would change owner, group or links by that (another user's
// table, a group's table, one with other links, one in a directory the player
// may not write) is written in place under the lock; so is the file a
// symbolic link of the player's own names. A link of another user is never written through, nor any link in a
// folder shared with everyone (sticky and world-writable) that is not the
// player's. A read-only file or one that is not a regular file is left alone.
// A store waits at most ten seconds for another's.
std::string storeNewEntry(const std::filesystem::path& directory, const ScoreEntry& entry, TopTen& table);
std::string storeNewEntry(const std::filesystem::path& directory, const ScoreEntry& entry, TopTen& table,
                          std::chrono::milliseconds lockWait);
// The same, with files kept beside the table under its lock.
std::string storeNewEntry(const std::filesystem::path& directory, const ScoreEntry& entry, TopTen& table,
                          const BesideTheTable& beside);
std::string storeNewEntry(const std::filesystem::path& directory, const ScoreEntry& entry, TopTen& table,
                          std::chrono::milliseconds lockWait, const BesideTheTable& beside);
// The same rules, storing the table as given. Returns "" or why it was not stored.
std::string storeTopTen(const std::filesystem::path& directory, const TopTen& table);
std::string storeTopTen(const std::filesystem::path& directory, const TopTen& table,
                        std::chrono::milliseconds lockWait);

}  // namespace mazechase
