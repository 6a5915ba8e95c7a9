// Another user's links and shared tables: a store never writes through a link
// planted by someone else, and a table shared with other users or other links
// keeps its owner, group, mode and links. The player is `nobody` in a child
// process when the tests run as root; without root these cases are skipped.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "mazechase/score_file.hpp"
#include "score_files.hpp"

namespace mazechase_test {
namespace {

using mazechase::TopTen;

namespace fs = std::filesystem;

// The player stores a score of 95 in the table kept in dir; returns what the store said.
std::string playerStores(const fs::path& dir) {
  return inChild(
      [&] {
        TopTen shown;
        return mazechase::storeNewEntry(dir, mazechase::makeEntry("Newcomer", 95.0f, 4, 2), shown);
      },
      true);
}

Bytes withNewcomer() {
  Bytes bytes = tenRecords();
  const Bytes second = record(2, "Newcomer", 95.0f, 4, 2);
  Bytes out(bytes.begin(), bytes.begin() + 32);
  out.insert(out.end(), second.begin(), second.end());
  for (int k = 2; k <= 9; ++k) {
    Bytes r(bytes.begin() + 32 * (k - 1), bytes.begin() + 32 * k);
    r[0] = static_cast<std::uint8_t>(k + 1);
    out.insert(out.end(), r.begin(), r.end());
  }
  return out;
}

struct LinkCase {
  const char* name;
  bool sharedFolder;  // the link sits in a sticky world-writable folder of root's
  bool playersLink;   // the link belongs to the player, not to root
  const char* said;   // "" when written through
};

// The player's own file, and hiscore.mc as a link to it planted by root, the
// other user here, or made by the player.
TEST(ScoreFileSharing, ALinkIsWrittenThroughOnlyWhenItIsThePlayersOwnOutsideAFolderSharedWithEveryone) {
  if (::geteuid() != 0) GTEST_SKIP() << needsRoot;
  for (const LinkCase& c : {
           LinkCase{"another user's link in a folder shared with everyone", true, false,
                    "hiscore.mc not stored: hiscore.mc is a link of another user"},
           LinkCase{"another user's link in a folder the player may write", false, false,
                    "hiscore.mc not stored: hiscore.mc is a link of another user"},
           LinkCase{"the player's link in a folder shared with everyone", true, true,
                    "hiscore.mc not stored: hiscore.mc is a link in a folder shared with everyone"},
           LinkCase{"the player's link in the player's folder", false, true, ""},
       }) {
    SCOPED_TRACE(c.name);
    TempDir top;
    mode(top.path(), 0755);
    const fs::path home = top.path() / "home";
    const fs::path games = top.path() / "games";
    fs::create_directory(home);
    fs::create_directory(games);
    own(home, playerId, playerGroup);
    if (c.sharedFolder) {
      mode(games, 01777);
    } else {
      own(games, playerId, playerGroup);
      mode(games, 0777);
    }
    const fs::path players = home / "precious";
    writeBytes(players, tenRecords());
    own(players, playerId, playerGroup);
    fs::create_symlink(players, games / "hiscore.mc");
    if (c.playersLink) own(games / "hiscore.mc", playerId, playerGroup);

    EXPECT_EQ(playerStores(games), c.said);
    EXPECT_EQ(readBytes(players), *c.said ? tenRecords() : withNewcomer());
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(games / "hiscore.mc"))) << "the link stays";
  }
}

// The link planted while the player's game runs: the table was read from the
// player's own file at the start, the store at game over refuses the link.
TEST(ScoreFileSharing, ALinkPlantedDuringTheGameIsNotWrittenThrough) {
  if (::geteuid() != 0) GTEST_SKIP() << needsRoot;
  TempDir dir;
  mode(dir.path(), 01777);
  writeBytes(dir.scoreFile(), tenRecords());
  own(dir.scoreFile(), playerId, playerGroup);
  const fs::path players = dir.path() / "precious";
  writeBytes(players, Bytes(100, 'x'));
  own(players, playerId, playerGroup);
  const std::string seen = inChild(
      [&] {
        TopTen table;
        const std::string said = mazechase::loadTopTen(dir.path(), table);
        return said + "|" + std::to_string(table.entry(1).score);
      },
      true);
  EXPECT_EQ(seen, "|100.000000");
  // The other user, root here, swaps the file for a link (the player may not, in this folder).
  fs::remove(dir.scoreFile());
  fs::create_symlink(players, dir.scoreFile());
  EXPECT_EQ(playerStores(dir.path()), "hiscore.mc not stored: hiscore.mc is a link of another user");
  EXPECT_EQ(readBytes(players), Bytes(100, 'x'));
}

struct SharedCase {
  const char* name;
  uid_t fileOwner;
  gid_t fileGroup;
  mode_t fileMode;
  mode_t folderMode;  // the folder is root's, in the player's group
  bool secondLink;    // the file has another name in a second folder
};

// The table is written in place when a rename would change it: the file keeps
// its inode, owner, group, mode and links, and every name reads the new table.
TEST(ScoreFileSharing, ASharedTableKeepsItsOwnerGroupModeAndLinks) {
  if (::geteuid() != 0) GTEST_SKIP() << needsRoot;
  for (const SharedCase& c : {
           SharedCase{"another user's table, group-writable", 0, playerGroup, 0664, 0775, false},
           SharedCase{"the same in a setgid folder", 0, playerGroup, 0664, 02775, false},
           SharedCase{"another user's table in a folder the player may not write", 0, playerGroup, 0660, 0755, false},
           SharedCase{"the player's table with another link", playerId, playerGroup, 0644, 0777, true},
           SharedCase{"the player's table kept in another group", playerId, 0, 0664, 0777, false},
           SharedCase{"the player's table in a folder the player may not write", playerId, playerGroup, 0600, 0755,
                      false},
       }) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    own(dir.path(), 0, playerGroup);
    mode(dir.path(), c.folderMode);
    TempDir other;
    mode(other.path(), 0755);
    writeBytes(dir.scoreFile(), tenRecords());
    own(dir.scoreFile(), c.fileOwner, c.fileGroup);
    mode(dir.scoreFile(), c.fileMode);
    if (c.secondLink) fs::create_hard_link(dir.scoreFile(), other.path() / "also.mc");
    const struct stat before = statOf(dir.scoreFile());

    EXPECT_EQ(playerStores(dir.path()), "");
    const struct stat after = statOf(dir.scoreFile());
    EXPECT_EQ(readBytes(dir.scoreFile()), withNewcomer());
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, c.fileOwner);
    EXPECT_EQ(after.st_gid, c.fileGroup);
    EXPECT_EQ(after.st_mode & 07777, c.fileMode);
    EXPECT_EQ(after.st_nlink, c.secondLink ? 2u : 1u);
    if (c.secondLink) {
      EXPECT_EQ(readBytes(other.path() / "also.mc"), withNewcomer());
    }
    EXPECT_EQ(dir.names(), std::vector<std::string>{"hiscore.mc"});
  }
}

// A table the player keeps alone is replaced whole, and in a setgid folder the
// new file is the folder's group's, as the old one was.
TEST(ScoreFileSharing, ATableInASetgidFolderStaysTheFoldersGroups) {
  if (::geteuid() != 0) GTEST_SKIP() << needsRoot;
  TempDir dir;
  own(dir.path(), 0, 0);
  mode(dir.path(), 02777);
  EXPECT_EQ(playerStores(dir.path()), "");  // the first store makes the file
  mode(dir.scoreFile(), 0664);
  const struct stat first = statOf(dir.scoreFile());
  EXPECT_EQ(first.st_uid, playerId);
  EXPECT_EQ(first.st_gid, 0u);
  EXPECT_EQ(playerStores(dir.path()), "");
  const struct stat second = statOf(dir.scoreFile());
  EXPECT_NE(second.st_ino, first.st_ino) << "replaced whole";
  EXPECT_EQ(second.st_gid, 0u);
  EXPECT_EQ(second.st_mode & 07777, 0664u);
  TopTen table;
  mazechase::loadTopTen(dir.path(), table);
  EXPECT_EQ(table.entry(2).score, 95.0f) << "both stores kept";
}

// A folder the player may write but not read: the new file is renamed in, but
// the folder cannot be flushed, so the rename may not last, and that is said.
TEST(ScoreFileSharing, AFolderThatCannotBeFlushedIsSaidAsNotStored) {
  if (::geteuid() != 0) GTEST_SKIP() << needsRoot;
  TempDir dir;
  writeBytes(dir.scoreFile(), tenRecords());
  own(dir.scoreFile(), playerId, playerGroup);
  own(dir.path(), 0, 0);
  mode(dir.path(), 0733);
  EXPECT_EQ(playerStores(dir.path()), "hiscore.mc not stored: Permission denied (flushing the folder)");
}

}  // namespace
}  // namespace mazechase_test
