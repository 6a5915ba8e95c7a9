// mazechase keeps the replay of each game that enters the table beside the
// score file, named after its entry, drops those of entries that fell off,
// and plays the Nth entry's with --replay-top N.
#include <gtest/gtest.h>
#include <errno.h>

#include <set>

#include "mazechase/command_line.hpp"
#include "mazechase/game_flow.hpp"
#include "mazechase/top_ten_replays.hpp"
#include "platform/headless/headless_platform.hpp"
#include "replay/replay_program.hpp"
#include "score_files.hpp"

namespace {

using console::platform::seconds;
using namespace mazechase_test;

// Runs mazechase as the shell starts it, on a headless machine the script plays.
int runAsFromTheShell(std::vector<std::string> arguments,
                      const std::function<void(console::platform::HeadlessPlatform&)>& script) {
  char* const shortName = program_invocation_short_name;
  program_invocation_short_name = const_cast<char*>("mazechase");
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  mazechase::CommandLine line(static_cast<int>(arguments.size()), argv.data());
  int status = line.status.value_or(-1);
  if (!line.status) {
    const console::platform::replay::Edition headless{"headless", [&] {
      auto machine = std::make_unique<console::platform::HeadlessPlatform>();
      script(*machine);
      return machine;
    }};
    status = console::platform::replay::runCommandLine(line.argc(), line.argv(), headless, mazechase::runMazeGame,
                                                       {{mazechase::scoreFileName}, true, "--replay-top N"});
  }
  program_invocation_short_name = shortName;
  return status;
}

// One game with four ghosts, the face steered three times: it eats a few dots
// and loses its lives; then the name and "no" to another game are typed.
void aLostGame(console::platform::HeadlessPlatform& p) {
  p.after(seconds(0.5)).type("4\r").after(seconds(1)).extended(75).after(seconds(2)).extended(72);
  p.after(seconds(3)).extended(77).after(seconds(300)).type("EVE\r").after(seconds(1)).type("n\r");
}

// The test's folder is the current directory while it lasts.
struct InFolder {
  explicit InFolder(const std::filesystem::path& folder) : home(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~InFolder() { std::filesystem::current_path(home); }
  std::filesystem::path home;
};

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
  for (int k = 1; k <= 10; ++k) writeBytes(mazechase::replayOfEntry(".", before.entry(k)), {1});
  writeBytes(folder / "stray.rpl", {1});
  writeBytes(folder / "notes.txt", {1});

  EXPECT_EQ(runAsFromTheShell({"mazechase"}, aLostGame), 0);
  mazechase::TopTen after;
  mazechase::readTopTen(".", after);
  ASSERT_EQ(std::string(after.entry(10).name.data(), 3), "EVE") << "the new score is last in the table";
  std::set<std::string> expected = {"notes.txt"};
  for (int k = 1; k <= 10; ++k) expected.insert(mazechase::replayOfEntry(".", after.entry(k)).filename().string());
  EXPECT_EQ(replaysIn(folder), expected) << "entry 10's old replay and the stray one are gone";
  EXPECT_GT(std::filesystem::file_size(mazechase::replayOfEntry(".", after.entry(10))), 100u);

  // The kept replay runs to where it was kept and matches it, whatever the table is now.
  writeBytes(dir.scoreFile(), tenRecords());
  writeBytes(mazechase::replayOfEntry(".", before.entry(10)), {});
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

}  // namespace
