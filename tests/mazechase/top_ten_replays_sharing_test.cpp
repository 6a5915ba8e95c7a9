// The replays kept beside a table shared with other users, by the table's own
// rules: another user's link is never followed nor written through, a link of
// theirs at the table never puts the player's files into a recording, and the
// table's other writers keep their replays too. The player is `nobody` in a
// child process when the tests run as root; without root these are skipped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>

#include "recorded_games.hpp"
#include "score_files.hpp"

namespace mazechase_test {
namespace {

namespace fs = std::filesystem;

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code ignored;
  for (const auto& f : fs::directory_iterator(folder, ignored)) names.insert(f.path().filename().string());
  return names;
}

// The player plays a game named name in dir with the arguments given; at its
// name entry, meanwhile runs as the other user. Returns the exit status and
// the two rows under the table ("0|row 22|row 23"), or why it did not end.
std::string playerPlays(const fs::path& dir, const std::string& name, const std::function<void()>& meanwhile = {},
                        std::vector<std::string> arguments = {"mazechase"}) {
  int ready[2];
  int go[2];
  int out[2];
  if (::pipe(ready) != 0 || ::pipe(go) != 0 || ::pipe(out) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(20);
    if (!becomePlayer() || ::chdir(dir.c_str()) != 0) ::_exit(3);
    std::string underTable;
    const auto wait = [&] {
      char byte = 1;
      if (::write(ready[1], &byte, 1) != 1 || ::read(go[0], &byte, 1) != 1) ::_exit(4);
    };
    const int status = runAsFromTheShell(arguments, aGameNamed(name, underTable, wait));
    const std::string said = std::to_string(status) + "|" + underTable;
    ::_exit(::write(out[1], said.data(), said.size()) == static_cast<ssize_t>(said.size()) ? 0 : 5);
  }
  ::close(ready[1]);
  ::close(go[0]);
  ::close(out[1]);
  char byte = 0;
  if (::read(ready[0], &byte, 1) == 1) {
    if (meanwhile) meanwhile();
    (void)!::write(go[1], &byte, 1);
  }
  std::string said;
  char buffer[256];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
  for (const int fd : {ready[0], go[1], out[0]}) ::close(fd);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  if (WEXITSTATUS(status) != 0) return "exit " + std::to_string(WEXITSTATUS(status));
  return said;
}

// The name the replay of the player's game gets in an empty table, learnt from the same game played here.
std::string replayNameOfTheGame(const std::string& name) {
  TempDir scratch;
  InFolder in(scratch.path());
  std::string underTable;
  if (runAsFromTheShell({"mazechase"}, aGameNamed(name, underTable)) != 0) return "";
  mazechase::TopTen table;
  mazechase::readTopTen(".", table);
  return mazechase::replayName(table, 1);
}

// A top folder everyone may enter, with the player's home (holding a replay of
// the player's own) and the table's folder of the case.
struct Folders {
  explicit Folders(mode_t gamesMode, uid_t gamesOwner = 0) {
    mode(top.path(), 0755);
    fs::create_directory(home);
    fs::create_directory(games);
    own(home, playerId, playerGroup);
    own(games, gamesOwner, playerGroup);
    mode(games, gamesMode);
    writeBytes(home / "mine.rpl", Bytes(20, 'm'));
    own(home / "mine.rpl", playerId, playerGroup);
  }
  TempDir top;
  fs::path home = top.path() / "home";
  fs::path games = top.path() / "games";
  fs::path replays = games / mazechase::replayFolderName;
};

struct FolderLinkCase {
  const char* name;
  mode_t gamesMode;  // root's folder of the player's group, or the player's own with 0755
  bool playersLink;
  const char* said;  // "" when followed
};

// hiscore.mc.replays is a link to the player's home: made by another user, or
// by the player in a folder shared with everyone, it is not followed, and
// nothing in the home is removed or written; the player's own elsewhere is.
TEST(TopTenReplaysSharing, AReplaysFolderThatIsALinkIsFollowedOnlyByTheTablesRules) {
  if (::geteuid() != 0) GTEST_SKIP() << needsRoot;
  for (const FolderLinkCase& c : {
           FolderLinkCase{"another user's link in a folder shared with everyone", 01777, false,
                          "replay not kept: hiscore.mc.replays is a link of another user"},
           FolderLinkCase{"another user's link in a sticky folder of the group", 01775, false,
                          "replay not kept: hiscore.mc.replays is a link of another user"},
           FolderLinkCase{"another user's link in a setgid folder of the group", 02775, false,
                          "replay not kept: hiscore.mc.replays is a link of another user"},
           FolderLinkCase{"the player's link in a folder shared with everyone", 01777, true,
                          "replay not kept: hiscore.mc.replays is a link in a folder shared with everyone"},
           FolderLinkCase{"the player's link in the player's folder", 0755, true, ""},
       }) {
    SCOPED_TRACE(c.name);
    Folders f(c.gamesMode, c.gamesMode == 0755 ? playerId : 0);
    fs::create_symlink(f.home, f.replays);
    if (c.playersLink) own(f.replays, playerId, playerGroup);

    EXPECT_EQ(playerPlays(f.games, "EVE"), std::string("0||") + c.said);
    mazechase::TopTen table;
    mazechase::readTopTen(f.games, table);
    EXPECT_EQ(std::string(table.entry(1).name.data(), 3), "EVE") << "the table is stored all the same";
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(f.replays)));
    if (*c.said) {
      EXPECT_EQ(namesIn(f.home), std::set<std::string>{"mine.rpl"});
      EXPECT_EQ(readBytes(f.home / "mine.rpl"), Bytes(20, 'm'));
    } else {
      EXPECT_EQ(namesIn(f.home), std::set<std::string>{mazechase::replayName(table, 1)}) << "the player's own folder";
    }
  }
}

struct TemporaryLinkCase {
  const char* name;
  mode_t replaysMode;  // the replays folder, root's, of the player's group
  const char* said;
};

// Another user's link at the name of the temporary the player's replay is
// written to, leading to a file of the player's: it is removed where it may
// be, and never written through where it may not.
TEST(TopTenReplaysSharing, AnotherUsersLinkAtTheTemporarysNameIsNeverWrittenThrough) {
  if (::geteuid() != 0) GTEST_SKIP() << needsRoot;
  const std::string name = replayNameOfTheGame("EVE");
  ASSERT_FALSE(name.empty());
  for (const TemporaryLinkCase& c : {
           TemporaryLinkCase{"a folder of the group", 02775, ""},
           TemporaryLinkCase{"a folder shared with everyone", 01777, "replay not kept: File exists"},
       }) {
    SCOPED_TRACE(c.name);
    Folders f(0755, playerId);
    fs::create_directory(f.replays);
    own(f.replays, 0, playerGroup);
    mode(f.replays, c.replaysMode);
    const fs::path precious = f.home / "precious";
    writeBytes(precious, Bytes(30, 'p'));
    own(precious, playerId, playerGroup);
    mode(precious, 0600);
    fs::create_symlink(precious, f.replays / (name + ".new"));

    EXPECT_EQ(playerPlays(f.games, "EVE"), std::string("0||") + c.said);
    EXPECT_EQ(readBytes(precious), Bytes(30, 'p'));
    if (*c.said) {
      EXPECT_EQ(namesIn(f.replays), std::set<std::string>{name + ".new"}) << "root's link stays, nothing is kept";
    } else {
      EXPECT_EQ(namesIn(f.replays), std::set<std::string>{name});
      EXPECT_TRUE(S_ISREG(statOf(f.replays / name).st_mode));
      EXPECT_GT(statOf(f.replays / name).st_size, 100);
    }
  }
}

// Another user's link at hiscore.mc leads to the player's private file, and is
// swapped for a plain table while the game runs: the file is neither read as
// the table nor copied into the recording, and no replay is kept.
TEST(TopTenReplaysSharing, AnotherUsersLinkAtTheTableNeverPutsThePlayersFileInARecording) {
  if (::geteuid() != 0) GTEST_SKIP() << needsRoot;
  const std::string secret = "the player's secret 7b3f";
  for (const mode_t gamesMode : {mode_t{01777}, mode_t{02775}}) {
    SCOPED_TRACE(gamesMode);
    Folders f(gamesMode);
    const fs::path privateFile = f.home / "private";
    writeBytes(privateFile, Bytes(secret.begin(), secret.end()));
    own(privateFile, playerId, playerGroup);
    mode(privateFile, 0600);
    const fs::path table = f.games / "hiscore.mc";
    fs::create_symlink(privateFile, table);
    const auto swapForAPlainTable = [&] {
      fs::remove(table);
      writeBytes(table, tenRecords());
      mode(table, 0666);
    };

    EXPECT_EQ(playerPlays(f.games, "EVE", swapForAPlainTable, {"mazechase", "--record", "game.rpl"}),
              "0|hiscore.mc not stored: hiscore.mc is a link of another user|");
    const Bytes recording = readBytes(f.games / "game.rpl");
    EXPECT_GT(recording.size(), 100u);
    EXPECT_EQ(std::search(recording.begin(), recording.end(), secret.begin(), secret.end()), recording.end());
    EXPECT_EQ(readBytes(table), tenRecords());
    EXPECT_FALSE(fs::exists(f.replays));
  }
}

// A table its group shares, in the group's setgid folder: the first player
// makes the replays folder the group's and setgid, and the others keep their
// replays in it, each the group's and as writable as the table.
TEST(TopTenReplaysSharing, EveryWriterOfAGroupsTableKeepsReplays) {
  if (::geteuid() != 0) GTEST_SKIP() << needsRoot;
  Folders f(02775);
  const fs::path table = f.games / "hiscore.mc";
  writeBytes(table, Bytes{});
  own(table, 0, playerGroup);
  mode(table, 0664);
  {
    InFolder in(f.games);
    std::string underTable;
    ASSERT_EQ(runAsFromTheShell({"mazechase"}, aGameNamed("ROOT", underTable)), 0);
    EXPECT_EQ(underTable, "|");
  }
  const struct stat folder = statOf(f.replays);
  EXPECT_EQ(folder.st_gid, playerGroup);
  EXPECT_EQ(folder.st_mode & 07777, 02775u);

  EXPECT_EQ(playerPlays(f.games, "NOBODY"), "0||");
  mazechase::TopTen written;
  mazechase::readTopTen(f.games, written);
  std::set<std::string> expected;
  for (int k = 1; k <= 2; ++k) expected.insert(mazechase::replayName(written, k));
  EXPECT_EQ(namesIn(f.replays), expected);
  for (const std::string& name : expected) {
    EXPECT_EQ(statOf(f.replays / name).st_gid, playerGroup) << name;
    EXPECT_EQ(statOf(f.replays / name).st_mode & 07777, 0664u) << name;
  }
}

}  // namespace
}  // namespace mazechase_test
