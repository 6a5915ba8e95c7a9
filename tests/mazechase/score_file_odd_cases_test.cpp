// The score file's odd cases on real files: a file that cannot be read, a FIFO
// and a device, a read-only file, a symbolic link, damaged contents, a full
// disk and a writer killed at any moment. The table stays on the screen and no
// stored table is lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <limits>
#include <string>

#include "mazechase/game_flow.hpp"
#include "mazechase/score_file.hpp"
#include "score_files.hpp"
#include "support/headless_console.hpp"

namespace mazechase_test {
namespace {

using mazechase::readTopTen;
using mazechase::ScoreFileReport;
using mazechase::storeTopTen;
using mazechase::TopTen;
using testing_support::HeadlessConsole;
using testing_support::seconds;

namespace fs = std::filesystem;

// Joins both messages with a bar, so a plain "|" means that reading went well and storing is not
// ruled out.
std::string report(const ScoreFileReport& r) { return r.message + "|" + r.notStored; }

// The first table screen of a game with the score file in dir, waiting for the number of ghosts.
std::string firstTableRow22(const fs::path& dir) {
  HeadlessConsole h;
  // No key is scripted, so the game stops at its question for the ghosts. After one idle second
  // the platform throws ScriptExhausted, which ends the run while the screen can still be read.
  h.platform.setIdleLimit(seconds(1));
  EXPECT_THROW(h.run([&](console::Console& con) { mazechase::runMazeGameAt(con, dir); }),
               console::platform::ScriptExhausted);
  EXPECT_NE(h.row(1).find("Name"), std::string::npos) << "the table is shown";
  EXPECT_EQ(h.row(23).substr(0, 26), "How many GHOSTS (1 to 4)? ");
  // A screen row is padded with blanks, so they are cut off to compare the bare message; a row
  // without a message becomes an empty string.
  std::string row = h.row(22);
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

// A table with one entry at rank 1 and the other nine left as they are by default. Different
// scores give tables whose stored bytes can be told apart.
TopTen tableWith(float score) {
  TopTen table;
  table.entry(1) = mazechase::makeEntry("Newcomer", score, 3, 2);
  return table;
}

TEST(ScoreFileOddCases, ADirectoryIsSaidOnTheFirstTableScreenAndNeverReplaced) {
  TempDir dir;
  fs::create_directory(dir.scoreFile());
  EXPECT_EQ(firstTableRow22(dir.path()), "hiscore.mc could not be read: Is a directory");
  TopTen table;
  const ScoreFileReport r = readTopTen(dir.path(), table);
  // The reader also prepares the message for a later store, because a file that could not be read
  // may hold a table that must not be overwritten.
  EXPECT_EQ(r.notStored, "hiscore.mc not stored: Is a directory (the file could not be read)");
  EXPECT_TRUE(fs::is_directory(dir.scoreFile()));
}

TEST(ScoreFileOddCases, AFileThePlayerMayNotReadIsSaidAndNotReplaced) {
  TempDir dir;
  // The child runs as another user, so the directory is opened to everybody. The refusal then
  // comes from the mode of the file itself.
  fs::permissions(dir.path(), fs::perms::all);
  writeBytes(dir.scoreFile(), tenRecords());
  fs::permissions(dir.scoreFile(), fs::perms::owner_write);
  const std::string seen = inChild(
      [&] {
        TopTen table;
        return report(readTopTen(dir.path(), table));
      },
      true);
  EXPECT_EQ(seen,
            "hiscore.mc could not be read: Permission denied|"
            "hiscore.mc not stored: Permission denied (the file could not be read)");
  // The owner may not read the file either at this point, so the mode is put back before the bytes
  // are compared.
  fs::permissions(dir.scoreFile(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(readBytes(dir.scoreFile()), tenRecords());
}

TEST(ScoreFileOddCases, AFifoIsNeverOpenedNorWritten) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.scoreFile().c_str(), 0644), 0);
  // Opening a FIFO in the usual way waits until the other end is opened too. The calls are
  // therefore made in a child process and their results come back as one string.
  const std::string seen = inChild([&] {
    TopTen table;
    const ScoreFileReport r = readTopTen(dir.path(), table);
    std::string empty = "empty";
    for (int k = 1; k <= 10; ++k) {
      if (table.entry(k).score != 0.0f) empty = "not empty";
    }
    return report(r) + "|" + empty + "|" + storeTopTen(dir.path(), tableWith(50));
  });
  EXPECT_EQ(seen,
            "hiscore.mc is not a regular file: no table is read or stored there|"
            "hiscore.mc not stored: hiscore.mc is not a regular file|empty|"
            "hiscore.mc not stored: hiscore.mc is not a regular file");
  // symlink_status looks at the name itself, and the single name in the folder shows that no
  // temporary file was left beside the FIFO.
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir.scoreFile())));
  EXPECT_EQ(dir.names(), std::vector<std::string>{"hiscore.mc"});
  // The whole program shows its table and the line, and asks for the ghosts.
  EXPECT_EQ(inChild([&] { return firstTableRow22(dir.path()); }),
            "hiscore.mc is not a regular file: no table is read or stored there");
}

TEST(ScoreFileOddCases, ADeviceIsNeverOpenedNorWritten) {
  TempDir dir;
  // /dev/zero gives bytes without end and swallows what is written. Reached through a link, it
  // shows that the kind of file is judged by the link's target and not by the link.
  fs::create_symlink("/dev/zero", dir.scoreFile());
  TopTen table;
  const ScoreFileReport r = readTopTen(dir.path(), table);
  EXPECT_EQ(r.message, "hiscore.mc is not a regular file: no table is read or stored there");
  EXPECT_FALSE(r.notStored.empty());
  EXPECT_EQ(storeTopTen(dir.path(), tableWith(50)), "hiscore.mc not stored: hiscore.mc is not a regular file");
  EXPECT_TRUE(fs::is_character_file("/dev/zero"));
  EXPECT_EQ(fs::read_symlink(dir.scoreFile()), "/dev/zero");
  EXPECT_EQ(dir.names(), std::vector<std::string>{"hiscore.mc"});
}

TEST(ScoreFileOddCases, AReadOnlyFileIsNotReplacedAndTheMessageSaysSo) {
  TempDir dir;
  writeBytes(dir.scoreFile(), tenRecords());
  // Renaming a new file over this one needs write permission on the directory, not on the file.
  // The mode therefore has to be checked on purpose, or a read-only table would be replaced
  // without an error.
  fs::permissions(dir.scoreFile(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  TopTen table;
  EXPECT_EQ(report(readTopTen(dir.path(), table)), "|");
  EXPECT_EQ(storeTopTen(dir.path(), tableWith(500)), "hiscore.mc not stored: hiscore.mc is read-only");
  EXPECT_EQ(readBytes(dir.scoreFile()), tenRecords());
  // The mode must survive as well as the bytes.
  EXPECT_EQ(fs::status(dir.scoreFile()).permissions(),
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(dir.names(), std::vector<std::string>{"hiscore.mc"});
  // Also for a player who owns neither the file nor its directory.
  fs::permissions(dir.path(), fs::perms::all);
  EXPECT_EQ(inChild([&] { return storeTopTen(dir.path(), tableWith(500)); }, true),
            "hiscore.mc not stored: hiscore.mc is read-only");
  EXPECT_EQ(readBytes(dir.scoreFile()), tenRecords());
}

TEST(ScoreFileOddCases, ALinkIsWrittenThroughAndStaysALink) {
  struct Case {
    const char* name;
    bool absolute;
    bool targetExists;
  };
  // A rename onto hiscore.mc would replace the link with a plain file, so the store has to find
  // the target first. A relative link counts from the folder that holds it, not from the current
  // directory, and a dangling one must have its target created.
  for (const Case& c : {Case{"relative", false, true}, Case{"absolute", true, true}, Case{"dangling", false, false}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::create_directory(dir.path() / "keep");
    const fs::path real = dir.path() / "keep" / "scores.bin";
    if (c.targetExists) writeBytes(real, tenRecords());
    const fs::path linkText = c.absolute ? real : fs::path("keep") / "scores.bin";
    fs::create_symlink(linkText, dir.scoreFile());

    TopTen table;
    EXPECT_EQ(report(readTopTen(dir.path(), table)), "|");
    // A link without a target reads as an empty table and gives no message, just like a first
    // game.
    EXPECT_EQ(table.entry(1).score, c.targetExists ? 100.0f : 0.0f);
    mazechase::enterScore(table, mazechase::makeEntry("Newcomer", 95.0f, 4, 2));
    ASSERT_EQ(storeTopTen(dir.path(), table), "");

    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.scoreFile())));
    EXPECT_EQ(fs::read_symlink(dir.scoreFile()), linkText);
    const Bytes stored = readBytes(real);
    ASSERT_EQ(stored.size(), 320u);
    const int rank = c.targetExists ? 2 : 1;  // below 100, or first in an empty table
    // Records are 32 bytes, ten of them make 320. Rank 2 is bytes 32 to 63, rank 1 is bytes 0 to
    // 31.
    EXPECT_EQ(Bytes(stored.begin() + 32 * (rank - 1), stored.begin() + 32 * rank),
              record(rank, "Newcomer", 95.0f, 4, 2));
    std::vector<std::string> names = dir.names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"hiscore.mc", "keep"}));
    std::vector<std::string> kept;
    // The folder of the target is listed too, since a temporary file would have to be made there
    // for a rename within one directory.
    for (const auto& e : fs::directory_iterator(dir.path() / "keep")) kept.push_back(e.path().filename().string());
    EXPECT_EQ(kept, std::vector<std::string>{"scores.bin"}) << "no temporary file left beside the target";
  }
}

// One way to damage a good file of ten records and the line expected for it. Records count from 1,
// and the extra bytes follow the 320 of the table.
struct Damage {
  const char* name;
  std::vector<int> nonFinite;  // records whose score is not a number
  std::size_t extraBytes;
  const char* line;
};

// Up to three dropped entries are named by number; from four on, the line gives just how many
// there are. Extra bytes are added after a comma, or stand alone when no entry is dropped.
TEST(ScoreFileOddCases, DamageIsSaidInOneLineOnTheFirstTableScreen) {
  const Damage cases[] = {
      {"one entry", {3}, 0, "hiscore.mc damaged: entry 3 dropped"},
      {"two entries", {3, 7}, 0, "hiscore.mc damaged: entries 3 and 7 dropped"},
      {"three entries", {1, 9, 10}, 0, "hiscore.mc damaged: entries 1, 9 and 10 dropped"},
      {"four entries", {1, 2, 3, 4}, 0, "hiscore.mc damaged: 4 entries dropped"},
      {"a byte past the table", {}, 1, "hiscore.mc damaged: 1 extra byte cut off"},
      {"both", {10}, 680, "hiscore.mc damaged: entry 10 dropped, 680 extra bytes cut off"},
      {"the longest", {1, 9, 10}, 4000, "hiscore.mc damaged: entries 1, 9 and 10 dropped, 4000 extra bytes cut off"},
      {"every entry and more",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       4000,
       "hiscore.mc damaged: 10 entries dropped, 4000 extra bytes cut off"},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    Bytes bytes = tenRecords();
    for (int k : c.nonFinite) {
      // Odd records get a NaN and even ones minus infinity, so the case with entries 1 to 4 has
      // both kinds in one file.
      const float bad = k % 2 ? std::numeric_limits<float>::quiet_NaN() : -std::numeric_limits<float>::infinity();
      const Bytes damaged = record(k, "Eve", bad, 9, 9);
      std::copy(damaged.begin(), damaged.end(), bytes.begin() + 32 * (k - 1));
    }
    // With 680 extra bytes the file is 320 + 680 = 1000 bytes long.
    bytes.resize(bytes.size() + c.extraBytes, 0x55);
    writeBytes(dir.scoreFile(), bytes);
    EXPECT_EQ(firstTableRow22(dir.path()), c.line);
    // The message has to fit on one row of 80 columns; the longest one here, with entries 1, 9 and
    // 10 and 4000 bytes, takes 73.
    EXPECT_LE(std::string(c.line).size(), 79u);
    EXPECT_EQ(readBytes(dir.scoreFile()), bytes) << "reading changes nothing";
  }
}

TEST(ScoreFileOddCases, AFullDiskSaysWhyNothingWasStored) {
  TempDir dir;
  writeBytes(dir.scoreFile(), tenRecords());
  {
    const NoFileMayGrow full;
    // The ending is the system's text for EFBIG, the error of a write beyond the file size limit.
    // A disk that is really full gives ENOSPC and another text, but the store fails in the same
    // place: while writing.
    EXPECT_EQ(storeTopTen(dir.path(), tableWith(500)), "hiscore.mc not stored: File too large");
  }
  // The limit ended with the block above, so these checks run under normal conditions. The old
  // table is whole because the new one never took its name.
  EXPECT_EQ(readBytes(dir.scoreFile()), tenRecords());
  EXPECT_EQ(dir.names(), std::vector<std::string>{"hiscore.mc"});
}

// Writers killed at every moment of their writes: the table is whole, and a
// temporary file left by a writer killed between naming it and renaming it is
// gone after the next write.
TEST(ScoreFileOddCases, AKilledWriterLeavesNoTemporaryFileBehind) {
  TempDir dir;
  const TopTen first = tableWith(100);
  const TopTen second = tableWith(200);
  ASSERT_EQ(storeTopTen(dir.path(), first), "");
  // Both tables are first stored undisturbed, to have the exact bytes of each. After a kill the
  // file must equal one or the other, and a mixture of the two or a shorter file fails.
  const Bytes firstBytes = readBytes(dir.scoreFile());
  ASSERT_EQ(storeTopTen(dir.path(), second), "");
  const Bytes secondBytes = readBytes(dir.scoreFile());

  int leftBehind = 0;
  constexpr int rounds = 300;
  // A failed ASSERT in the callback returns from the callback alone, so it marks the test as
  // failed without leaving the test function at that point.
  ASSERT_TRUE(killWritersDuringWrites(dir.path(), first, second, rounds, 3, [&](int round) {
    const Bytes now = readBytes(dir.scoreFile());
    ASSERT_TRUE(now == firstBytes || now == secondBytes) << "round " << round;
    const std::vector<std::string> names = dir.names();
    leftBehind += static_cast<int>(names.size()) - 1;
    // Two names are the table and at most one temporary file. Over 300 rounds this also shows that
    // leftovers do not pile up, as later writers clear away earlier ones.
    ASSERT_LE(names.size(), 2u) << "round " << round;
  }));
  // How many kills leave a file depends on timing, so the number is printed and not checked. It
  // tells whether the kills hit the moment between naming and renaming at all.
  std::cout << "temporary files left behind by " << rounds << " kills, before the next write: " << leftBehind << "\n";
  // One store that runs to its end must remove whatever the last kill left.
  ASSERT_EQ(storeTopTen(dir.path(), first), "");
  EXPECT_EQ(dir.names(), std::vector<std::string>{"hiscore.mc"});
  EXPECT_EQ(readBytes(dir.scoreFile()), firstBytes);
}

}  // namespace
}  // namespace mazechase_test
