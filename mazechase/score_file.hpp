// The score file hiscore.mc: ten records of 32 bytes, little-endian, kept in
// the given directory (the current directory when playing).
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "console/console.hpp"
#include "top_ten.hpp"

namespace mazechase {

inline constexpr const char* scoreFileName = "hiscore.mc";
inline constexpr std::size_t recordSize = 32;
inline constexpr std::size_t recordCount = 10;
// The folder beside the table with the replay of each entry's game.
inline constexpr const char* replayFolderName = "hiscore.mc.replays";
inline constexpr const char* replayEnding = ".rpl";

// The score file in the directory, as the console stores it.
console::StoredTable scoreTable(const std::filesystem::path& directory);

// What reading the score file found, for the table screens.
struct ScoreFileReport {
  // "" or one line for the first table screen: why the file could not be
  // read, or what of a damaged file was dropped.
  std::string message;
  // "" or why no table is ever stored: a file is there that cannot be read, or
  // is not a regular file, and replacing it would lose what it holds.
  std::string notStored;
};

using console::IfMissing;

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

// Files kept beside the table as it is stored (its entries' replays).
struct BesideTheTable {
  // Under the lock, from the table the store replaces and the new one: what
  // the folder beside the table gets.
  std::function<void(const TopTen& before, const TopTen& after, console::TableChange& change)> plan;
  // Once the table is written or could not be: "" or why the file was not kept.
  std::function<void(const std::string& notKept)> told;
};

// At game over: the table as the file holds it now, read again under the
// file's lock, with the entry sorted in and stored before the lock is let go,
// so games that end at the same time keep every score. The table becomes the
// one stored; when nothing could be stored, the table as read at the game's
// start with the entry sorted in. Returns "" or one line for the table screen:
// why the table was not stored, or what of a damaged file was left out.
//
// The file's rules (links, owners, groups, whole or in-place writes) are the
// console's stored tables' (console::storeTable). A store waits at most ten
// seconds for another's.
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
