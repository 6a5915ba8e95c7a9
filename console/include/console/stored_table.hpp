// Tables that games keep in a file of a folder and share: every game that
// plays in the folder (every tab of the site in the browser) reads and stores
// the same file under its lock, by one set of rules for owners, groups and
// links, and the files kept beside the table (its entries' replays) follow
// those rules too. The game gives the table's bytes and how a store changes
// them; what the bytes mean is the game's.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace console {

// Where a table is kept.
struct StoredTable {
  std::filesystem::path folder;
  std::string name;          // the file's name, which every line said of it names
  std::size_t size = 0;      // the table's bytes
  std::string besideFolder;  // "" or the folder beside the table that holds files of its entries
  std::string besideEnding;  // the ending of those files: the folder's other files are left alone
};

// The table as read.
struct TableReading {
  std::vector<std::uint8_t> bytes;  // size bytes: zero bytes past the end of a shorter file
  std::uintmax_t bytesPast = 0;     // what the file holds past the table
  // "" or one line for the game: why the file could not be read (its bytes are
  // then all zero), or that its copy in the browser's storage was damaged and replaced.
  std::string problem;
  // "" or why no table is ever stored there: a file is there that cannot be
  // read, or is not a regular file, and replacing it would lose what it holds.
  std::string notStored;
};

enum class IfMissing { create, leave };

// Reads the table; a missing file is created empty (unless left). A file that
// is not a regular file (a FIFO, a device) is never opened, nor a link that a
// store would not write through; both read as zero bytes and are not stored.
TableReading readStoredTable(const StoredTable& table, IfMissing ifMissing = IfMissing::create);

// Writes a file into the open folder beside the table under a name, made new
// and renamed over it; false with errno set when it cannot (console::keepReplay).
using BesideWriter = std::function<bool(int folder, const std::string& name)>;

// What a store makes of the table it read under the lock.
struct TableChange {
  std::vector<std::uint8_t> bytes;  // the new table, size bytes
  // Whether the folder beside the table follows this store: before the table
  // is written, keepAs (if any) is written there by keep (a table not stored
  // takes it away again); once it is written, the folder's files with the
  // ending that no name of entryFiles has are removed.
  bool tendBeside = false;
  std::string keepAs;
  BesideWriter keep;
  std::vector<std::string> entryFiles;
};

struct StoreReport {
  bool stored = false;
  std::string problem;  // "" or "NAME not stored: why"
  std::string notKept;  // "" or "replay not kept: why"
};

// Stores a table: under the file's lock, the table read again as it is now,
// changed, and written before the lock is let go, so games that end at the
// same time keep every change; change is not called when it cannot be read.
//
// A file the player owns alone, with no other links, is replaced whole (a new
// file flushed and renamed over it, the folder flushed), so that it is always
// either the old table or the new one; the new file is locked before it is
// named, so what is kept beside the table is done under the lock too. A file
// that would change owner, group or links by that (another user's table, a
// group's table, one with other links, one in a folder the player may not
// write) is written in place under the lock; so is the file a symbolic link
// of the player's own names. A link of another user is never written
// through, nor any link in a folder shared with everyone (sticky and
// world-writable) that is not the player's. A read-only file or one that is
// not a regular file is left alone. Files beside it take the table's group
// and who may read and write it. A store waits at most lockWait for another's.
StoreReport storeTable(const StoredTable& table, const std::function<TableChange(const TableReading& now)>& change,
                       std::chrono::milliseconds lockWait = std::chrono::seconds(10));

// Whether the folder beside the table holds a regular file of that name,
// reached by the table's rules for links; refused gets why the folder was
// not looked into ("NAME is a link of another user").
bool besideFileFound(const StoredTable& table, const std::string& file, std::string& refused);

}  // namespace console
