// Replays from the command line that are not what they seem: one with answers
// left over does not fit (exit 1); one a crash cut plays to its last whole
// second and says so (exit 5); a FIFO, a device or a folder is refused at once
// (exit 3). Each says why in one line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "mazechase/game_flow.hpp"
#include "replay/replay_file.hpp"
#include "replay/replay_runs.hpp"
#include "support/pty_child.hpp"
#include "support/replay_recording.hpp"
#include "support/temp_folder.hpp"

using console::platform::HeadlessPlatform;
using console::platform::seconds;
using namespace console::platform::replay;

namespace {

using testing_support::TempFolder;

struct Shown {
  int status = -1;
  std::string out, err;
};

// GAME --replay FILE --screens in the folder, at most a minute (a hang shows as 124).
Shown screens(const std::string& folder, const std::string& file, const std::string& game = "mazechase") {
  const std::string err = folder + "/stderr";
  const std::string command = "cd '" + folder + "' && timeout 60 " + std::string(GAMES_DIR) + "/" + game +
                              " --replay '" + file + "' --screens 2>'" + err + "' </dev/null";
  Shown run;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const std::vector<std::uint8_t> said = testing_support::fileBytes(err);
  run.err.assign(said.begin(), said.end());
  return run;
}

std::size_t lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

std::string lastHeading(const std::string& out) {
  const std::size_t at = out.rfind("\n--- ");
  return at == std::string::npos ? "" : out.substr(at + 1, out.find('\n', at + 1) - at - 1);
}

void writeFile(const std::string& path, const Bytes& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// A short game of mazechase recorded on the headless platform, as read back.
Replay aRecordedGame(const std::string& folder, std::vector<std::uint8_t>* fileBytes = nullptr) {
  const std::string path = folder + "/game.rpl";
  const std::filesystem::path home = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  testing_support::recordHeadless(
      path, "mazechase",
      [](HeadlessPlatform& p) {
        p.after(seconds(0.4)).type("1\r").after(seconds(1.3)).extended(75).after(seconds(1.1)).type("\x1b");
      },
      mazechase::runMazeGame);
  std::filesystem::current_path(home);
  std::filesystem::remove(folder + "/hiscore.mc");
  const std::vector<std::uint8_t> bytes = testing_support::fileBytes(path);
  if (fileBytes) *fileBytes = bytes;
  Replay replay;
  EXPECT_FALSE(readReplay(bytes, replay));
  return replay;
}

// The replay's bytes again, its streams as given, its end if it has one.
Bytes rewritten(const Replay& replay, const Bytes& keys) {
  Bytes file = headerBytes(replay.header);
  const auto add = [&](const Bytes& chunk) { file.insert(file.end(), chunk.begin(), chunk.end()); };
  for (const KeptFile& kept : replay.files) add(fileChunk(kept));
  add(dataChunk(replay.clock, keys, replay.pen));
  add(endChunk(replay.end));
  return file;
}

// One clock reading again and again, in a few dozen bytes: 2^61 times is refused;
// as often as the budget allows, each game stops once its sleeps find the
// clock standing still.
TEST(ReplayCrafted, AClockThatNeverMovesEndsEveryGameAtOnce) {
  const TempFolder folder("replay-crafted");
  for (const char* game : {"pegsol", "roulette", "mazechase"}) {
    for (const std::uint64_t repeats : {std::uint64_t{1} << 61, answerBudget(5) - 2}) {
      Bytes clock{5};
      putVarint(clock, repeats << 1);
      Bytes file = headerBytes({game, programVersion(), "terminal", seconds(9 * 3600)});
      for (const Bytes& chunk : {dataChunk(clock, {}, {}), endChunk({})})
        file.insert(file.end(), chunk.begin(), chunk.end());
      writeFile(folder.string() + "/still.rpl", file);
      const Shown run = screens(folder.string(), "still.rpl", game);
      EXPECT_EQ(run.status, repeats > answerBudget(5) ? 3 : 1) << game << ": " << run.err;
      EXPECT_EQ(lines(run.err), 1u) << game << ": " << run.err;
    }
  }
}

TEST(ReplayCrafted, AnswersLeftOverAfterTheRecordingDoNotFit) {
  const TempFolder folder("replay-crafted");
  const Replay replay = aRecordedGame(folder.string());
  ASSERT_EQ(screens(folder.string(), "game.rpl").status, 0) << "the recording itself fits";
  const auto keys = [&](std::size_t count) {
    Bytes stream = replay.keys;
    for (std::size_t i = 0; i < count; ++i) stream.insert(stream.end(), {1, 'a', 30});
    return stream;
  };
  // One key more, and 63 MB of keys more.
  for (const std::size_t extra : {std::size_t{1}, std::size_t{21} << 20}) {
    writeFile(folder.string() + "/more.rpl", rewritten(replay, keys(extra)));
    const Shown run = screens(folder.string(), "more.rpl");
    EXPECT_EQ(run.status, 1) << extra << " keys more: " << run.err;
    EXPECT_NE(run.err.find("left over"), std::string::npos) << run.err;
    EXPECT_EQ(lines(run.err), 1u) << run.err;
  }
}

std::size_t keysIn(const Bytes& stream) {
  KeyReader reader(stream);
  std::size_t keys = 0;
  while (const std::optional<KeyItem> item = reader.next()) keys += item->key ? 1 : 0;
  return keys;
}

// Cut where a crash cuts: after a whole chunk, or inside one: it plays the
// keys of its whole chunks, and ends where they do.
TEST(ReplayCrafted, ACutRecordingPlaysToItsLastWholeChunkAndSaysSo) {
  const TempFolder folder("replay-crafted");
  std::vector<std::uint8_t> whole;
  const Replay replay = aRecordedGame(folder.string(), &whole);
  const std::size_t end = endChunk({}).size();
  const struct {
    const char* what;
    std::size_t size;
  } cuts[] = {
      {"no end", whole.size() - end}, {"the end cut short", whole.size() - 3}, {"halfway through", whole.size() / 2}};
  std::size_t fewest = keysIn(replay.keys);
  for (const auto& cut : cuts) {
    const Bytes bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut.size));
    Replay read;
    ASSERT_FALSE(readReplay(bytes, read)) << cut.what;
    writeFile(folder.string() + "/cut.rpl", bytes);
    const Shown run = screens(folder.string(), "cut.rpl");
    EXPECT_EQ(run.status, cutStatus) << cut.what << ": " << run.err;
    EXPECT_TRUE(lastHeading(run.out).starts_with("--- end: the recording is cut here, at ")) << lastHeading(run.out);
    EXPECT_NE(run.err.find("cut short"), std::string::npos) << run.err;
    EXPECT_EQ(lines(run.err), 1u) << run.err;
    const std::size_t keys = keysIn(read.keys);
    fewest = std::min(fewest, keys);
    EXPECT_NE(run.out.find("--- key " + std::to_string(keys) + " "), std::string::npos) << cut.what;
    EXPECT_EQ(run.out.find("--- key " + std::to_string(keys + 1) + " "), std::string::npos) << cut.what;
  }
  EXPECT_LT(fewest, keysIn(replay.keys)) << "a cut inside the game plays fewer of its keys";
}

// mazechase recording on a terminal, killed with SIGKILL: the recording left
// beside FILE has no end, and plays to the last second it flushed.
TEST(ReplayCrafted, ARecordingKilledOutrightPlaysToItsLastFlushedSecond) {
  const TempFolder folder("replay-crafted");
  const std::string file = folder.string() + "/killed.rpl";
  terminal_testing::PtyChild child([&] {
    if (chdir(folder.string().c_str()) != 0) return 120;
    setenv("TERM", "xterm-256color", 1);
    const std::string program = std::string(GAMES_DIR) + "/mazechase";
    execl(program.c_str(), "mazechase", "--record", file.c_str(), static_cast<char*>(nullptr));
    return 121;
  });
  ASSERT_TRUE(child.waitFor("How many GHOSTS"));
  child.send("1\r");
  // Played for a few seconds, so that seconds are flushed.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
  child.waitForOutput([&](const std::string&) { return std::chrono::steady_clock::now() >= until; });
  child.signal(SIGKILL);
  const int status = child.waitForEnd();
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  // FILE is replaced only by a whole recording: the cut one stays beside it.
  EXPECT_FALSE(std::filesystem::exists(file));
  std::string kept;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    if (entry.path().filename().string().starts_with("killed.rpl.")) kept = entry.path().string();
  }
  ASSERT_FALSE(kept.empty()) << "no recording beside " << file;
  std::filesystem::rename(kept, file);
  Replay replay;
  ASSERT_FALSE(readReplay(testing_support::fileBytes(file), replay));
  EXPECT_TRUE(replay.cut);
  EXPECT_GE(replay.lastReading - replay.header.start, seconds(1));
  std::filesystem::remove(folder.string() + "/hiscore.mc");
  const Shown run = screens(folder.string(), "killed.rpl");
  EXPECT_EQ(run.status, cutStatus) << run.err;
  EXPECT_TRUE(lastHeading(run.out).starts_with("--- end: the recording is cut here, at ")) << lastHeading(run.out);
  EXPECT_EQ(lines(run.err), 1u) << run.err;
}

TEST(ReplayCrafted, AFifoADeviceOrAFolderIsRefusedAtOnce) {
  const TempFolder folder("replay-crafted");
  const std::string fifo = folder.string() + "/fifo.rpl";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directory(folder.string() + "/folder.rpl");
  const struct {
    std::string file;
    const char* said;
  } refusals[] = {{fifo, "a FIFO"},
                  {"/dev/null", "a device"},
                  {"/dev/zero", "a device"},
                  {folder.string() + "/folder.rpl", "a folder"}};
  for (const auto& r : refusals) {
    const Shown run = screens(folder.string(), r.file);
    EXPECT_EQ(run.status, 3) << r.file << ": " << run.err;
    EXPECT_NE(run.err.find(std::string("it is ") + r.said + ", not a regular file"), std::string::npos)
        << r.file << ": " << run.err;
    EXPECT_EQ(lines(run.err), 1u) << run.err;
  }
}

}  // namespace
