// Games at the same time in one directory: each store reads the table again
// under the file's lock, so no score that belongs in the table is lost, and a
// store waits for another's only so long.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "mazechase/game_flow.hpp"
#include "mazechase/score_file.hpp"
#include "recorded_games.hpp"
#include "score_files.hpp"
#include "support/headless_console.hpp"

namespace mazechase_test {
namespace {

using mazechase::TopTen;
using testing_support::HeadlessConsole;
using testing_support::seconds;

namespace fs = std::filesystem;

std::string nameOf(const mazechase::ScoreEntry& e) {
  std::string name(e.name.begin(), e.name.end());
  return name.substr(0, name.find(' '));
}

std::set<std::string> namesIn(const fs::path& dir) {
  TopTen table;
  mazechase::loadTopTen(dir, table);
  std::set<std::string> names;
  for (int k = 1; k <= 10; ++k) names.insert(nameOf(table.entry(k)));
  return names;
}

// A whole game in a child process: the table read at its start, four lives
// lost, and at the name entry it tells the test it is there and waits until
// the test lets it go on; then the name, the table and N. Exits with the
// number of the given names its table screen showed after the game.
pid_t startGame(const fs::path& dir, const std::string& name, int startSecond, const std::vector<std::string>& names,
                int& atNameEntry, int& goOn) {
  int ready[2];
  int go[2];
  if (::pipe(ready) != 0 || ::pipe(go) != 0) return -1;
  const pid_t child = ::fork();
  if (child != 0) {
    ::close(ready[1]);
    ::close(go[0]);
    atNameEntry = ready[0];
    goOn = go[1];
    return child;
  }
  ::close(ready[0]);
  ::close(go[1]);
  ::alarm(60);
  HeadlessConsole h(seconds(9 * 3600 + startSecond));  // each game its own seed
  int shown = 0;
  bool named = false;
  h.platform.type("4\r");
  h.platform.whenOutOfKeys([&] {
    const std::string screen = h.screen();
    if (!named && screen.find("Enter your name") != std::string::npos) {
      named = true;
      char byte = 1;
      if (::write(ready[1], &byte, 1) != 1 || ::read(go[0], &byte, 1) != 1) ::_exit(100);
      h.platform.type(name + "\r");
    } else if (named && screen.find("another game") != std::string::npos) {
      for (const std::string& n : names) shown += screen.find(n) != std::string::npos;
      h.platform.type("n\r");
    }
  });
  h.run([&](console::Console& con) { mazechase::runMazeGameAt(con, dir); });
  ::_exit(named ? shown : 101);
}

// The keys of a replay as --screens names them, one after another.
std::string keysOf(const std::string& screens) {
  std::string keys;
  for (std::size_t at = screens.find("--- key "); at != std::string::npos; at = screens.find("--- key ", at + 1)) {
    const std::size_t from = screens.find(": ", at) + 2;
    keys += screens.substr(from, screens.find(" ---", from) - from);
  }
  return keys;
}

int exitCodeOf(pid_t child) {
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 200 + WTERMSIG(status);
}

// Three games read the table at their start; their game overs come one after
// another (as seconds apart), or all at once.
TEST(ScoreStore, ThreeGamesInOneDirectoryKeepAllThreeScores) {
  const std::vector<std::string> names = {"Ann", "Bob", "Cyd"};
  for (const bool together : {false, true}) {
    SCOPED_TRACE(together ? "game overs at once" : "game overs one after another");
    TempDir dir;
    writeBytes(dir.scoreFile(), Bytes{});
    std::vector<pid_t> games;
    std::vector<int> atNameEntry(3), goOn(3);
    for (int i = 0; i < 3; ++i) {
      games.push_back(startGame(dir.path(), names[i], 11 * i, names, atNameEntry[i], goOn[i]));
      ASSERT_GT(games.back(), 0);
    }
    char byte = 0;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(::read(atNameEntry[i], &byte, 1), 1) << names[i] << " reached its game over";
    std::vector<int> shown(3);
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(::write(goOn[i], &byte, 1), 1);
      if (!together) shown[i] = exitCodeOf(games[i]);
    }
    for (int i = 0; i < 3; ++i) {
      if (together) shown[i] = exitCodeOf(games[i]);
      ::close(atNameEntry[i]);
      ::close(goOn[i]);
    }
    const std::set<std::string> kept = namesIn(dir.path());
    for (const std::string& n : names) EXPECT_EQ(kept.count(n), 1u) << n << " is in the table";
    if (!together) {
      // Each table screen shows the table written: the scores stored before it too.
      EXPECT_EQ(shown, (std::vector<int>{1, 2, 3}));
    } else {
      EXPECT_EQ(*std::max_element(shown.begin(), shown.end()), 3);
      EXPECT_GE(*std::min_element(shown.begin(), shown.end()), 1);
    }
    EXPECT_EQ(dir.names(), std::vector<std::string>{"hiscore.mc"}) << "no temporary file left";
  }
}

// Many processes store at once, each its own scores in a shuffled order: the
// file ends with the ten best of them all, and no store was refused.
TEST(ScoreStore, StoresFromManyProcessesAtOnceKeepEveryEntryOfTheTopTen) {
  constexpr int writers = 8;
  constexpr int storesEach = 200;
  TempDir dir;
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  std::vector<pid_t> children;
  for (int w = 0; w < writers; ++w) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(start[1]);
      ::alarm(120);
      char byte;
      if (::read(start[0], &byte, 1) != 0) ::_exit(100);  // all start when the pipe closes
      std::vector<int> scores;
      for (int i = 0; i < storesEach; ++i) scores.push_back(w + writers * i + 1);
      std::shuffle(scores.begin(), scores.end(), std::mt19937(static_cast<unsigned>(w)));
      for (const int score : scores) {
        TopTen shown;
        const std::string problem = mazechase::storeNewEntry(
            dir.path(), mazechase::makeEntry("W" + std::to_string(w), static_cast<float>(score), 1, 1), shown);
        if (!problem.empty()) {
          std::cerr << problem << "\n";
          ::_exit(1);
        }
        // The table written holds the entry, or ten better ones.
        if (shown.entry(10).score > static_cast<float>(score)) continue;
        bool found = false;
        for (int k = 1; k <= 10; ++k) found = found || shown.entry(k).score == static_cast<float>(score);
        if (!found) ::_exit(2);
      }
      ::_exit(0);
    }
    children.push_back(child);
  }
  ::close(start[0]);
  const auto began = std::chrono::steady_clock::now();
  ::close(start[1]);
  for (const pid_t child : children) EXPECT_EQ(exitCodeOf(child), 0);
  const auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::cout << writers * storesEach << " stores from " << writers << " processes at once took " << took << " s\n";

  TopTen table;
  ASSERT_EQ(mazechase::loadTopTen(dir.path(), table), "");
  const int best = writers * storesEach;
  for (int k = 1; k <= 10; ++k) {
    EXPECT_EQ(table.entry(k).score, static_cast<float>(best - k + 1)) << k;
    EXPECT_EQ(nameOf(table.entry(k)), "W" + std::to_string((best - k) % writers)) << k;
  }
  EXPECT_EQ(dir.names(), std::vector<std::string>{"hiscore.mc"});
}

// Fifty recorded games, each its own seed, wait at their name entries and
// then end together: every entry of the table has its own replay, which plays
// to where it was kept, and nothing else is left in the folder.
TEST(ScoreStore, FiftyGamesEndingTogetherKeepOneReplayPerEntry) {
  constexpr int games = 50;
  TempDir dir;
  int ready[2];
  int go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < games; ++i) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      ::close(go[1]);
      ::alarm(120);
      if (::chdir(dir.path().c_str()) != 0) ::_exit(100);
      const auto waitForAll = [&] {
        char byte = 1;
        // All go on when the pipe closes.
        if (::write(ready[1], &byte, 1) != 1 || ::read(go[0], &byte, 1) != 0) ::_exit(101);
      };
      std::string underTable;
      const int status = runAsFromTheShell(
          {"mazechase"},
          aGameNamed("G" + std::to_string(i), underTable, waitForAll, 0.5 + 0.2 * (i % 10), 0.5 + 0.4 * (i / 10)),
          seconds(9 * 3600 + i));
      if (underTable != "|") std::cerr << underTable << "\n";
      ::_exit(status == 0 && underTable == "|" ? 0 : 102);
    }
    children.push_back(child);
  }
  ::close(ready[1]);
  ::close(go[0]);
  char byte;
  for (int i = 0; i < games; ++i) ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "game " << i << " at its name entry";
  ::close(go[1]);
  for (const pid_t child : children) EXPECT_EQ(exitCodeOf(child), 0);
  ::close(ready[0]);

  TopTen table;
  ASSERT_EQ(mazechase::loadTopTen(dir.path(), table), "");
  std::set<std::string> expected;
  for (int k = 1; k <= 10; ++k) {
    ASSERT_GT(table.entry(k).score, 0.0f) << k;
    expected.insert(mazechase::replayName(table, k));
  }
  ASSERT_EQ(expected.size(), 10u);
  std::set<std::string> kept;
  for (const auto& f : fs::directory_iterator(dir.path() / mazechase::replayFolderName)) {
    kept.insert(f.path().filename().string());
  }
  EXPECT_EQ(kept, expected);
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"hiscore.mc", mazechase::replayFolderName}));
  InFolder in(dir.path());
  for (int k = 1; k <= 10; ++k) {
    testing::internal::CaptureStdout();
    const int status = runAsFromTheShell({"mazechase", "--replay-top", std::to_string(k), "--screens"}, {});
    const std::string screens = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0) << k;
    EXPECT_EQ(keysOf(screens), "4EnterLeftUp" + nameOf(table.entry(k)) + "Enter") << k << ": that game's replay";
  }
}

// Another process holds the file's lock and does not let go: a store gives up
// after its wait and says so, and stores once the lock is free.
TEST(ScoreStore, AStoreWaitsForAnotherOnlySoLong) {
  TempDir dir;
  writeBytes(dir.scoreFile(), tenRecords());
  int locked[2];
  int release[2];
  ASSERT_EQ(::pipe(locked), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    ::alarm(30);
    const int fd = ::open(dir.scoreFile().c_str(), O_RDONLY);
    char byte = 1;
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(locked[1], &byte, 1) != 1) ::_exit(1);
    ::close(release[1]);
    ::_exit(::read(release[0], &byte, 1) == 0 ? 0 : 2);
  }
  ::close(release[0]);
  char byte;
  ASSERT_EQ(::read(locked[0], &byte, 1), 1);
  TopTen shown;
  const auto entry = mazechase::makeEntry("Late", 95.0f, 1, 1);
  EXPECT_EQ(mazechase::storeNewEntry(dir.path(), entry, shown, std::chrono::milliseconds(100)),
            "hiscore.mc not stored: another game kept it locked");
  EXPECT_EQ(readBytes(dir.scoreFile()), tenRecords());
  EXPECT_EQ(nameOf(shown.entry(1)), "Late") << "the table shown has the entry all the same";
  ::close(release[1]);
  EXPECT_EQ(exitCodeOf(holder), 0);
  TopTen stored;
  EXPECT_EQ(mazechase::storeNewEntry(dir.path(), entry, stored, std::chrono::milliseconds(100)), "");
  EXPECT_EQ(nameOf(stored.entry(2)), "Late");
  EXPECT_EQ(stored.entry(1).score, 100.0f) << "read again from the file";
}

// A temporary file left by a writer that was killed: one whose number is a
// live process's is kept while it is new, and gone once it is a minute old or
// that process has ended; the next store removes it.
TEST(ScoreStore, AStaleTemporaryIsKnownByMoreThanItsNumber) {
  TempDir dir;
  int hold[2];
  ASSERT_EQ(::pipe(hold), 0);
  const pid_t live = ::fork();
  ASSERT_GE(live, 0);
  if (live == 0) {
    ::close(hold[1]);
    char byte;
    ::_exit(::read(hold[0], &byte, 1) == 0 ? 0 : 1);
  }
  ::close(hold[0]);
  const fs::path fresh = dir.path() / ("hiscore.mc.new-" + std::to_string(live));
  const fs::path old = dir.path() / ("hiscore.mc.new-" + std::to_string(::getppid()));
  writeBytes(fresh, tenRecords());
  writeBytes(old, tenRecords());
  const timespec twoMinutesAgo[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, old.c_str(), twoMinutesAgo, 0), 0);

  TopTen shown;
  ASSERT_EQ(mazechase::storeNewEntry(dir.path(), mazechase::makeEntry("Ann", 5.0f, 1, 1), shown), "");
  EXPECT_FALSE(fs::exists(old)) << "a minute old: stale, though its number is a live process's";
  EXPECT_TRUE(fs::exists(fresh)) << "new, and its writer's number is a live process's";
  ::close(hold[1]);
  EXPECT_EQ(exitCodeOf(live), 0);
  ASSERT_EQ(mazechase::storeNewEntry(dir.path(), mazechase::makeEntry("Bob", 6.0f, 1, 1), shown), "");
  EXPECT_EQ(dir.names(), std::vector<std::string>{"hiscore.mc"});
}

}  // namespace
}  // namespace mazechase_test
