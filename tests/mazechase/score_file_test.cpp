// The score file: reading what is there (missing, short, long, damaged),
// rewriting it whole, and never leaving half a table behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cmath>
#include <limits>

#include "mazechase/score_file.hpp"
#include "score_files.hpp"

namespace mazechase_test {
namespace {

using mazechase::loadTopTen;
using mazechase::storeTopTen;
using mazechase::TopTen;

// The whole 20-byte field, padding included, so comparisons tell a name padded with spaces from
// one filled with zeros.
std::string nameOf(const mazechase::ScoreEntry& e) { return std::string(e.name.begin(), e.name.end()); }
// An empty entry has a name of 20 zero bytes, not 20 spaces; a record built with an empty name is
// padded with spaces and would not count as empty.
bool isEmpty(const mazechase::ScoreEntry& e) {
  return nameOf(e) == std::string(20, '\0') && e.score == 0.0f && e.screens == 0 && e.ghosts == 0;
}

TEST(ScoreFile, AMissingFileIsCreatedEmptyAndReadsAsTenEmptyEntries) {
  TempDir dir;
  TopTen table;
  table.entry(1).score = 5;  // loading replaces whatever was there
  EXPECT_EQ(loadTopTen(dir.path(), table), "");
  for (int k = 1; k <= 10; ++k) EXPECT_TRUE(isEmpty(table.entry(k))) << k;
  ASSERT_TRUE(std::filesystem::exists(dir.scoreFile()));
  // Loading makes a file of no bytes, not ten blank records; a file of that size later loads
  // without a damage report.
  EXPECT_EQ(std::filesystem::file_size(dir.scoreFile()), 0u);
}

TEST(ScoreFile, StoresTenLittleEndianRecordsOf32Bytes) {
  TempDir dir;
  TopTen table;
  loadTopTen(dir.path(), table);
  table.entry(1) = mazechase::makeEntry("Bob", 1234.5f, 2, 3);
  // Negative and two-byte values show up a wrong sign or byte order: -2 must be stored as FE FF,
  // and 300 (0x012C) as 2C 01.
  table.entry(2) = mazechase::makeEntry("Ann", -7.0f, -2, 300);
  ASSERT_EQ(storeTopTen(dir.path(), table), "");
  const Bytes file = readBytes(dir.scoreFile());
  ASSERT_EQ(file.size(), 320u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 32), record(1, "Bob", 1234.5f, 2, 3));
  EXPECT_EQ(Bytes(file.begin() + 32, file.begin() + 64), record(2, "Ann", -7.0f, -2, 300));
  // Entries left empty still carry their rank in byte 0; the other 31 bytes are zero.
  for (int k = 3; k <= 10; ++k) {
    Bytes expected(32, 0);
    expected[0] = static_cast<std::uint8_t>(k);
    EXPECT_EQ(Bytes(file.begin() + 32 * (k - 1), file.begin() + 32 * k), expected) << k;
  }
  EXPECT_EQ(dir.names(), std::vector<std::string>{"hiscore.mc"}) << "no temporary file left";
}

// The player's own table is replaced by a new file: it keeps the mode it had,
// whatever the umask, and a new table gets the usual 0644 less the umask.
TEST(ScoreFile, AStoredTableKeepsItsModeAndANewOneHasTheUsualMode) {
  struct Case {
    mode_t before;  // 0: no file yet
    mode_t umask;
    mode_t after;
  };
  // 0664 under umask 022 would come out as 0644 if the umask were applied to a replaced table.
  // Without a file it does apply: 0644 under 077 gives 0600.
  for (const Case& c : {Case{0600, 022, 0600}, Case{0664, 022, 0664}, Case{0640, 077, 0640}, Case{0666, 0, 0666},
                        Case{0, 022, 0644}, Case{0, 077, 0600}}) {
    TempDir dir;
    if (c.before != 0) {
      writeBytes(dir.scoreFile(), Bytes(320, 0));
      // The mode a file is created with depends on the umask of the test run, so the exact one is
      // set here.
      ASSERT_EQ(::chmod(dir.scoreFile().c_str(), c.before), 0);
    }
    // The umask belongs to the whole process. It is put back before the first assertion that can
    // leave the test, or later tests would create their files under it.
    const mode_t saved = ::umask(c.umask);
    TopTen table;
    // With no file yet, this load already creates one, so it has to run under the case's umask
    // too.
    loadTopTen(dir.path(), table);
    const std::string stored = mazechase::storeNewEntry(dir.path(), mazechase::makeEntry("Bob", 10.0f, 1, 1), table);
    ::umask(saved);
    ASSERT_EQ(stored, "") << std::oct << c.before;
    struct stat after {};
    ASSERT_EQ(::stat(dir.scoreFile().c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, c.after) << std::oct << c.before << " with umask " << c.umask;
    EXPECT_EQ(readBytes(dir.scoreFile()).size(), 320u);
  }
}

TEST(ScoreFile, ReadsBackWhatWasStored) {
  TempDir dir;
  writeBytes(dir.scoreFile(), tenRecords());
  TopTen table;
  ASSERT_EQ(loadTopTen(dir.path(), table), "");
  for (int k = 1; k <= 10; ++k) {
    EXPECT_EQ(nameOf(table.entry(k)), std::string(1, static_cast<char>('A' + k - 1)) + std::string(19, ' '));
    // These scores are small whole numbers, which a float holds exactly, so comparing with
    // equality is sound.
    EXPECT_EQ(table.entry(k).score, 110.0f - 10.0f * k);
    EXPECT_EQ(table.entry(k).screens, k);
    EXPECT_EQ(table.entry(k).ghosts, 1 + k % 4);
  }
  ASSERT_EQ(storeTopTen(dir.path(), table), "");
  EXPECT_EQ(readBytes(dir.scoreFile()), tenRecords());
}

TEST(ScoreFile, EveryRecordWrittenGetsTheLastRecordsUnusedBytes) {
  struct Case {
    std::size_t fileSize;
    std::uint8_t tail0, tail1;  // expected in bytes 30-31 of every record written
  };
  // The last record's unused bytes are file bytes 318 and 319. A size of 319 cuts off the second,
  // which then is written as 0 in all ten records although records 1 to 9 still held 0xCD. At 400
  // the 0xEE filler starts at byte 320 and must not be picked up.
  for (const Case& c : {Case{320, 0xAB, 0xCD}, Case{319, 0xAB, 0}, Case{318, 0, 0}, Case{400, 0xAB, 0xCD}}) {
    TempDir dir;
    Bytes bytes = tenRecords(0xAB, 0xCD);
    bytes.resize(c.fileSize, 0xEE);
    writeBytes(dir.scoreFile(), bytes);
    TopTen table;
    loadTopTen(dir.path(), table);
    ASSERT_EQ(storeTopTen(dir.path(), table), "");
    const Bytes file = readBytes(dir.scoreFile());
    ASSERT_EQ(file.size(), 320u);
    for (int k = 0; k < 10; ++k) {
      EXPECT_EQ(file[32 * k + 30], c.tail0) << c.fileSize << " record " << k + 1;
      EXPECT_EQ(file[32 * k + 31], c.tail1) << c.fileSize << " record " << k + 1;
    }
  }
}

TEST(ScoreFile, AShortFileReadsAsFarAsItGoesAndALongOneByItsFirst320Bytes) {
  struct Case {
    std::size_t size;
    int fullEntries;
  };
  // Full entries are size / 32, at most 10: 100 bytes hold 3 and 319 hold 9. A short file is not
  // reported as damaged, while 1000 bytes give "680 extra bytes cut off".
  for (const Case& c :
       {Case{0, 0}, Case{31, 0}, Case{32, 1}, Case{40, 1}, Case{100, 3}, Case{319, 9}, Case{320, 10}, Case{1000, 10}}) {
    TempDir dir;
    Bytes bytes = tenRecords();
    bytes.resize(c.size, 0x41);  // a longer file goes on with records of its own
    writeBytes(dir.scoreFile(), bytes);
    TopTen table;
    const std::string past = std::to_string(c.size > 320 ? c.size - 320 : 0);
    ASSERT_EQ(loadTopTen(dir.path(), table), c.size > 320 ? "hiscore.mc damaged: " + past + " extra bytes cut off" : "")
        << c.size;
    for (int k = 1; k <= c.fullEntries; ++k) EXPECT_EQ(table.entry(k).score, 110.0f - 10.0f * k) << c.size;
    // Entry fullEntries + 1 is skipped because it may be partly filled: with 40 bytes entry 2 has
    // some data, so the check for empty ones starts at entry 3.
    for (int k = c.fullEntries + 2; k <= 10; ++k) EXPECT_TRUE(isEmpty(table.entry(k))) << c.size << " " << k;
  }
  // Entry 2 of a 40-byte file: its rank and first six name bytes, then zeros.
  TempDir dir;
  Bytes bytes = tenRecords();
  bytes.resize(40);
  writeBytes(dir.scoreFile(), bytes);
  TopTen table;
  loadTopTen(dir.path(), table);
  EXPECT_EQ(nameOf(table.entry(2)), std::string("B     ") + std::string(14, '\0'));
  EXPECT_EQ(table.entry(2).score, 0.0f);
}

TEST(ScoreFile, ARecordWhoseScoreIsNotAFiniteNumberReadsAsEmpty) {
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::signaling_NaN()}) {
    TempDir dir;
    Bytes bytes = tenRecords();
    const Bytes damaged = record(3, "Eve", bad, 9, 9);
    // Record 3 starts at byte 32 * 2 = 64.
    std::copy(damaged.begin(), damaged.end(), bytes.begin() + 64);
    writeBytes(dir.scoreFile(), bytes);
    TopTen table;
    // A dropped entry leaves a gap: entry 4 keeps its place and its 70 and does not move up.
    ASSERT_EQ(loadTopTen(dir.path(), table), "hiscore.mc damaged: entry 3 dropped");
    EXPECT_TRUE(isEmpty(table.entry(3)));
    EXPECT_EQ(table.entry(2).score, 90.0f);
    EXPECT_EQ(table.entry(4).score, 70.0f);
  }
}

TEST(ScoreFile, GarbageBytesReadAsFiniteEntries) {
  std::uint32_t x = 2463534242u;
  for (int round = 0; round < 50; ++round) {
    TempDir dir;
    Bytes bytes(320);
    for (auto& b : bytes) {
      // A xorshift generator with a fixed start, so each run tests the same garbage. The start
      // must not be zero, since the sequence would then stay at zero.
      x ^= x << 13, x ^= x >> 17, x ^= x << 5;
      b = static_cast<std::uint8_t>(x);
    }
    writeBytes(dir.scoreFile(), bytes);
    TopTen table;
    const std::string report = loadTopTen(dir.path(), table);
    EXPECT_TRUE(report.empty() || report.rfind("hiscore.mc damaged: ", 0) == 0) << report;
    for (int k = 1; k <= 10; ++k) EXPECT_TRUE(std::isfinite(table.entry(k).score));
    // Garbage may load out of order; entering one score must leave the table sorted from highest
    // to lowest.
    mazechase::enterScore(table, mazechase::makeEntry("Zed", 1.0f, 1, 1));
    for (int k = 1; k < 10; ++k) EXPECT_GE(table.entry(k).score, table.entry(k + 1).score);
  }
}

TEST(ScoreFile, AScoreFileThatCannotBeReadIsReported) {
  TempDir dir;
  // A directory under the file's name cannot be read as a file even by root, whom permission bits
  // would not stop.
  std::filesystem::create_directory(dir.scoreFile());
  TopTen table;
  EXPECT_NE(loadTopTen(dir.path(), table), "");
  for (int k = 1; k <= 10; ++k) EXPECT_TRUE(isEmpty(table.entry(k)));
}

TEST(ScoreFile, ADirectoryThatCannotBeWrittenKeepsTheOldFile) {
  TempDir dir;
  writeBytes(dir.scoreFile(), tenRecords());
  TopTen table;
  loadTopTen(dir.path(), table);
  // The table now differs from the file, so a store that got through would show in the byte
  // comparison at the end.
  table.entry(1).score = 5000;
  // Not a directory at all, and a directory that does not exist.
  EXPECT_NE(storeTopTen(dir.scoreFile(), table), "");
  EXPECT_NE(storeTopTen(dir.path() / "gone", table), "");
  {
    // The new file is made but cannot be filled: it must go again, the old one stay.
    const NoFileMayGrow full;
    EXPECT_EQ(storeTopTen(dir.path(), table).rfind("hiscore.mc not stored: ", 0), 0u);
  }
  {
    // Read-only: root writes there all the same, but not a byte more.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // The limit ends with this block, so it does not reach the code after it.
    const NoFileMayGrow full;
    EXPECT_NE(storeTopTen(dir.path(), table), "");
  }
  // The checks above do not leave the test when they fail, so the write permission, needed for
  // removing files from the folder, comes back in either case.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(readBytes(dir.scoreFile()), tenRecords());
  EXPECT_EQ(dir.names(), std::vector<std::string>{"hiscore.mc"});
}

TEST(ScoreFile, AKillDuringTheRewriteLeavesTheOldTableOrTheNewOne) {
  TempDir dir;
  TopTen oldTable;
  TopTen newTable;
  writeBytes(dir.scoreFile(), tenRecords());
  loadTopTen(dir.path(), oldTable);
  newTable = oldTable;
  // 95 goes in at rank 2, between 100 and 90, and pushes out the tenth entry with its 10.
  mazechase::enterScore(newTable, mazechase::makeEntry("Newcomer", 95.0f, 4, 2));
  ASSERT_EQ(storeTopTen(dir.path(), newTable), "");
  const Bytes newBytes = readBytes(dir.scoreFile());
  const Bytes oldBytes = tenRecords();
  // With equal bytes the check after each kill could not tell the tables apart.
  ASSERT_NE(newBytes, oldBytes);

  int sawOld = 0;
  int sawNew = 0;
  // The kill comes after round % 4 + 1 reported stores: one in round 0, four in round 3. The
  // writer starts with the old table and alternates, and may run on before the signal lands, so
  // either table is a valid result. The child has been waited for by the time this callback reads
  // the file.
  ASSERT_TRUE(killWritersDuringWrites(dir.path(), oldTable, newTable, 30, 4, [&](int round) {
    const Bytes now = readBytes(dir.scoreFile());
    ASSERT_TRUE(now == oldBytes || now == newBytes) << "round " << round << ": " << now.size() << " bytes";
    (now == oldBytes ? sawOld : sawNew) += 1;
    TopTen check;
    EXPECT_EQ(loadTopTen(dir.path(), check), "");
  }));
  // A failed assertion in the callback leaves just that callback, before counting, so the sum also
  // shows that no round was lost. How the 30 split depends on timing and is not checked.
  EXPECT_EQ(sawOld + sawNew, 30);
}

}  // namespace
}  // namespace mazechase_test
