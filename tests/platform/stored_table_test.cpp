// The stored tables as any game would use them: a table of its own name and
// size, the lines said of it, and the folder beside it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "console/console.hpp"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A new temporary folder for one test, removed with all it holds when the object goes out of
// scope.
struct Folder {
  Folder() {
    // mkdtemp overwrites the six X's in place, so the pattern must be a writable string that ends
    // in them.
    std::string pattern = (fs::temp_directory_path() / "stored-table-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~Folder() {
    // Given an error code, remove_all reports a failed removal there instead of throwing it out of
    // the destructor.
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path path;
};

console::StoredTable tableIn(const fs::path& folder) { return {folder, "moves.tbl", 6, "moves.tbl.extra", ".x"}; }

console::TableChange writing(const Bytes& bytes) {
  console::TableChange change;
  change.bytes = bytes;
  return change;
}

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// Opens the name relative to the folder's descriptor and reports success only if all four bytes
// went out and the close succeeded.
bool writeFile(int folder, const std::string& name) {
  const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = ::write(fd, "kept", 4) == 4;
  // close stands first in the expression so that the descriptor is released even when the write
  // fell short.
  return ::close(fd) == 0 && written;
}

TEST(StoredTable, ATableOfAnyNameAndSizeIsReadStoredAndReadBackUnderItsName) {
  Folder f;
  const console::StoredTable table = tableIn(f.path);
  console::TableReading first = console::readStoredTable(table);
  EXPECT_EQ(first.bytes, Bytes(6, 0));
  EXPECT_EQ(first.problem, "");
  EXPECT_EQ(fs::file_size(f.path / "moves.tbl"), 0u) << "a first reading leaves an empty table";

  const Bytes stored{1, 2, 3, 4, 5, 6};
  EXPECT_TRUE(console::storeTable(table, [&](const console::TableReading&) { return writing(stored); }).stored);
  // The temporary stream is closed at the end of this statement, so the file holds 6 + 3 = 9 bytes
  // before the next reading.
  std::ofstream(f.path / "moves.tbl", std::ios::app) << "xyz";
  const console::TableReading longer = console::readStoredTable(table);
  EXPECT_EQ(longer.bytes, stored);
  EXPECT_EQ(longer.bytesPast, 3u);

  // The change is given the table as the file holds it under the lock.
  Bytes seen;
  const console::StoreReport again = console::storeTable(table, [&](const console::TableReading& now) {
    seen = now.bytes;
    return writing(Bytes{9, 9, 9, 9, 9, 9});
  });
  EXPECT_EQ(again.problem, "");
  EXPECT_EQ(seen, stored);
  EXPECT_EQ(fs::file_size(f.path / "moves.tbl"), 6u) << "what was past the table is gone";

  // Without write permission the store must change nothing: the nines stored just before are still
  // what is read afterwards.
  fs::permissions(f.path / "moves.tbl", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const console::StoreReport refused =
      console::storeTable(table, [&](const console::TableReading&) { return writing(stored); });
  EXPECT_FALSE(refused.stored);
  EXPECT_EQ(refused.problem, "moves.tbl not stored: moves.tbl is read-only");
  EXPECT_EQ(console::readStoredTable(table).bytes, Bytes(6, 9));
}

TEST(StoredTable, TheFolderBesideKeepsTheNewFileAndOnlyTheFilesWithItsEndingThatTheTableNames) {
  Folder f;
  const console::StoredTable table = tableIn(f.path);
  const fs::path beside = f.path / "moves.tbl.extra";
  fs::create_directory(beside);
  // old.x has the ending but no entry, held.x has both, notes.txt lacks the ending, and
  // killed.x.new has .new after it. The first and the last are gone after the store.
  for (const char* name : {"old.x", "held.x", "notes.txt", "killed.x.new"}) std::ofstream(beside / name) << "o";
  const auto keeping = [](const std::string& name, const console::BesideWriter& writer) {
    console::TableChange change = writing(Bytes(6, 1));
    change.tendBeside = true;
    change.keepAs = name;
    change.keep = writer;
    change.entryFiles = {"held.x", name};
    // Captures the change by copy, since the local one is gone by the time storeTable calls the
    // function.
    return [change](const console::TableReading&) { return change; };
  };

  const console::StoreReport kept = console::storeTable(table, keeping("new.x", writeFile));
  EXPECT_TRUE(kept.stored);
  EXPECT_EQ(kept.notKept, "");
  EXPECT_EQ(namesIn(beside), (std::set<std::string>{"held.x", "new.x", "notes.txt"}));
  std::string refused;
  EXPECT_TRUE(console::besideFileFound(table, "new.x", refused));
  EXPECT_FALSE(console::besideFileFound(table, "old.x", refused));
  EXPECT_EQ(refused, "");

  // Writes nothing and leaves ENOSPC in errno; the reason given in notKept is that error's text.
  const auto full = [](int, const std::string&) {
    errno = ENOSPC;
    return false;
  };
  const console::StoreReport notKept = console::storeTable(table, keeping("full.x", full));
  EXPECT_TRUE(notKept.stored) << "the table is stored all the same";
  EXPECT_EQ(notKept.notKept, "replay not kept: No space left on device");

  // The second change names held.x and full.x, so new.x is removed even though full.x could not be
  // written.
  EXPECT_EQ(namesIn(beside), (std::set<std::string>{"held.x", "notes.txt"})) << "new.x is no entry's now";
}

}  // namespace
