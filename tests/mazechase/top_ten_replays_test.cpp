// mazechase keeps the replay of each game that enters the table beside the
// score file, named after its entry, drops those of entries that fell off,
// and plays the Nth entry's with --replay-top N.
#include <errno.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <set>

#include "recorded_games.hpp"
#include "score_files.hpp"

namespace {

using namespace mazechase_test;

std::set<std::string> replaysIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& f : std::filesystem::directory_iterator(folder)) names.insert(f.path().filename().string());
  return names;
}

TEST(TopTenReplays, AGameThatEntersKeepsItsReplayAndTheOneThatFellOffGoes) {
  TempDir dir;
  writeBytes(dir.scoreFile(), tenRecords());
  InFolder in(dir.path());
  mazechase::TopTen before;
  mazechase::readTopTen(".", before);
  const std::filesystem::path folder = dir.path() / mazechase::replayFolderName;
  std::filesystem::create_directory(folder);
  for (int k = 1; k <= 10; ++k) writeBytes(folder / mazechase::replayName(before, k), {1});
  writeBytes(folder / "stray.rpl", {1});
  writeBytes(folder / "notes.txt", {1});

  EXPECT_EQ(runAsFromTheShell({"mazechase"}, aLostGame), 0);
  mazechase::TopTen after;
  mazechase::readTopTen(".", after);
  ASSERT_EQ(std::string(after.entry(10).name.data(), 3), "EVE") << "the new score is last in the table";
  std::set<std::string> expected = {"notes.txt"};
  for (int k = 1; k <= 10; ++k) expected.insert(mazechase::replayName(after, k));
  EXPECT_EQ(replaysIn(folder), expected) << "entry 10's old replay and the stray one are gone";
  EXPECT_GT(std::filesystem::file_size(folder / mazechase::replayName(after, 10)), 100u);

  // The kept replay runs to where it was kept and matches it, whatever the table is now.
  writeBytes(dir.scoreFile(), tenRecords());
  writeBytes(folder / mazechase::replayName(before, 10), {});
  testing::internal::CaptureStdout();
  const int status = runAsFromTheShell({"mazechase", "--replay-top", "10", "--screens"}, aLostGame);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 3) << "entry 10 is the old one again, whose replay is not a replay";
}

TEST(TopTenReplays, ReplayTopPlaysTheEntrysGame) {
  TempDir dir;
  InFolder in(dir.path());
  EXPECT_EQ(runAsFromTheShell({"mazechase"}, aLostGame), 0);
  testing::internal::CaptureStdout();
  const int status = runAsFromTheShell({"mazechase", "--replay-top", "1", "--screens"}, aLostGame);
  const std::string screens = testing::internal::GetCapturedStdout();
  EXPECT_EQ(runAsFromTheShell({"mazechase", "--replay-top", "2", "--screens"}, aLostGame), 3) << "no such entry";
  EXPECT_EQ(runAsFromTheShell({"mazechase", "--replay-top", "11"}, aLostGame), 2);
  EXPECT_EQ(status, 0);
  EXPECT_NE(screens.find(": E ---\n"), std::string::npos);
  EXPECT_NE(screens.find("is one of the ten best so far"), std::string::npos);
  EXPECT_TRUE(screens.ends_with("--- end: the recording ends here ---\n" + screens.substr(screens.rfind("---\n") + 4)));
}

// Two games alike in every field (same seed, same name) make two entries that
// the table cannot tell apart: each keeps its own replay, and both play.
TEST(TopTenReplays, EntriesTheSameInEveryFieldKeepAReplayEach) {
  TempDir dir;
  InFolder in(dir.path());
  const std::filesystem::path folder = dir.path() / mazechase::replayFolderName;
  std::string underTable;
  ASSERT_EQ(runAsFromTheShell({"mazechase"}, aGameNamed("TWIN", underTable)), 0);
  mazechase::TopTen once;
  mazechase::readTopTen(".", once);
  const Bytes first = readBytes(folder / mazechase::replayName(once, 1));
  ASSERT_GT(first.size(), 100u);
  ASSERT_EQ(runAsFromTheShell({"mazechase"}, aGameNamed("TWIN", underTable)), 0);
  EXPECT_EQ(underTable, "|");
  mazechase::TopTen twice;
  mazechase::readTopTen(".", twice);
  ASSERT_EQ(std::memcmp(&twice.entry(1), &twice.entry(2), sizeof(mazechase::ScoreEntry)), 0) << "the same entry twice";
  EXPECT_EQ(mazechase::replayName(twice, 1), mazechase::replayName(once, 1)) << "the first keeps its name";
  EXPECT_EQ(replaysIn(folder),
            (std::set<std::string>{mazechase::replayName(twice, 1), mazechase::replayName(twice, 2)}));
  EXPECT_EQ(readBytes(folder / mazechase::replayName(twice, 1)), first) << "the first game's replay stays its own";
  for (const char* place : {"1", "2"}) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(runAsFromTheShell({"mazechase", "--replay-top", place, "--screens"}, aLostGame), 0) << place;
    testing::internal::GetCapturedStdout();
  }
}

// Asking for a replay reads only: a folder without a table stays empty.
TEST(TopTenReplays, ReplayTopInAFolderWithoutATableMakesNothing) {
  TempDir dir;
  InFolder in(dir.path());
  EXPECT_EQ(runAsFromTheShell({"mazechase", "--replay-top", "1"}, aLostGame), 3);
  EXPECT_EQ(dir.names(), std::vector<std::string>{});
}

// A keeper killed between writing its temporary and renaming it leaves
// NAME.rpl.new: the next game's keep removes every one, a link of that name
// included, which is never written through.
TEST(TopTenReplays, TemporariesLeftByAKilledKeeperGoAtTheNextKeep) {
  TempDir dir;
  InFolder in(dir.path());
  const std::filesystem::path folder = dir.path() / mazechase::replayFolderName;
  std::string underTable;
  ASSERT_EQ(runAsFromTheShell({"mazechase"}, aGameNamed("ANN", underTable)), 0);
  mazechase::TopTen table;
  mazechase::readTopTen(".", table);
  const std::string first = mazechase::replayName(table, 1);
  // The next game alike is the second of the same entries.
  const std::string next = first.substr(0, 8) + "-2.rpl";
  writeBytes(dir.path() / "victim", Bytes(50, 'v'));
  std::filesystem::create_symlink(dir.path() / "victim", folder / (next + ".new"));
  writeBytes(folder / "0badf00d.rpl.new", Bytes(50, 'x'));

  ASSERT_EQ(runAsFromTheShell({"mazechase"}, aGameNamed("ANN", underTable)), 0);
  EXPECT_EQ(underTable, "|");
  EXPECT_EQ(readBytes(dir.path() / "victim"), Bytes(50, 'v'));
  EXPECT_EQ(replaysIn(folder), (std::set<std::string>{first, next}));
  EXPECT_GT(std::filesystem::file_size(folder / next), 100u);
}

// A replay that cannot be kept is said in one line under the table, which is stored.
TEST(TopTenReplays, AReplayThatCannotBeKeptIsSaidUnderTheTable) {
  TempDir dir;
  InFolder in(dir.path());
  writeBytes(dir.path() / mazechase::replayFolderName, Bytes(3, 'x'));
  std::string underTable;
  ASSERT_EQ(runAsFromTheShell({"mazechase"}, aGameNamed("ANN", underTable)), 0);
  EXPECT_EQ(underTable, "|replay not kept: Not a directory");
  mazechase::TopTen table;
  mazechase::readTopTen(".", table);
  EXPECT_EQ(std::string(table.entry(1).name.data(), 3), "ANN");
  EXPECT_EQ(readBytes(dir.path() / mazechase::replayFolderName), Bytes(3, 'x'));
}

// Keepers killed at every moment of their stores: each round a recorded child
// stores entries that all enter the table, keeping their replays, and is
// killed somewhere in a store. After every kill each entry of the table still
// has its replay; a store after the last leaves nothing but the table's own.
TEST(TopTenReplays, AKilledKeeperLeavesEveryEntryItsReplayAndNothingTheNextKeepLeaves) {
  TempDir dir;
  const std::filesystem::path folder = dir.path() / mazechase::replayFolderName;
  const auto storing = [&](int first, int count) {
    return [&dir, first, count](console::Console&) {
      for (int i = first; i < first + count; ++i) {
        const mazechase::ScoreEntry entry = mazechase::makeEntry("K" + std::to_string(i), static_cast<float>(i), 1, 1);
        const mazechase::ReplayKeeper replays(entry);
        mazechase::TopTen shown;
        if (!mazechase::storeNewEntry(dir.path(), entry, shown, replays.beside()).empty() ||
            !replays.notKept().empty()) {
          ::_exit(1);
        }
        const char done = 1;
        if (::write(STDOUT_FILENO, &done, 1) != 1) ::_exit(2);
      }
    };
  };
  // A child recorded as mazechase is; its stores report on its standard output.
  const auto startRecorded = [](const std::function<void(console::Console&)>& program, int& progress) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return pid_t{-1};
    const pid_t child = ::fork();
    if (child == 0) {
      ::alarm(60);
      ::dup2(pipeEnds[1], STDOUT_FILENO);
      char* argv[] = {const_cast<char*>("mazechase"), nullptr};
      const console::programs::Edition headless{"headless", [] { return std::make_unique<HeadlessPlatform>(); }};
      ::_exit(console::programs::runCommandLine(1, argv, headless, program, {{}, true, {}}) == 0 ? 0 : 3);
    }
    ::close(pipeEnds[1]);
    progress = pipeEnds[0];
    return child;
  };
  const auto everyEntryHasItsReplay = [&] {
    mazechase::TopTen table;
    mazechase::readTopTen(dir.path(), table);
    for (int k = 1; k <= 10 && table.entry(k).score > 0; ++k) {
      if (!std::filesystem::is_regular_file(folder / mazechase::replayName(table, k))) return false;
    }
    return true;
  };

  constexpr int rounds = 60;
  for (int round = 0; round < rounds; ++round) {
    int progress = -1;
    const pid_t child = startRecorded(storing(1000 * (round + 1), 1000), progress);
    ASSERT_GT(child, 0);
    char done;
    for (int i = 0; i <= round % 4; ++i) ASSERT_EQ(::read(progress, &done, 1), 1) << round;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(progress);
    ASSERT_TRUE(everyEntryHasItsReplay()) << "after the kill in round " << round;
  }
  int progress = -1;
  const pid_t last = startRecorded(storing(1000 * (rounds + 1), 1), progress);
  int status = 0;
  ::waitpid(last, &status, 0);
  ::close(progress);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  mazechase::TopTen table;
  mazechase::readTopTen(dir.path(), table);
  std::set<std::string> expected;
  for (int k = 1; k <= 10; ++k) expected.insert(mazechase::replayName(table, k));
  EXPECT_EQ(replaysIn(folder), expected);
}

}  // namespace
