// Replays on the headless clock: how long --screens takes for a whole maze
// chase game, how large recordings are per minute of play, and how large a
// roulette spin's GIF is. The games are recorded on the headless platform by
// the recording layer itself, as a terminal run records them.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "console/console.hpp"
#include "mazechase/game_flow.hpp"
#include "platform/headless/headless_platform.hpp"
#include "replay/gif_platform.hpp"
#include "replay/recorded_answers.hpp"
#include "replay/recorder.hpp"
#include "replay/replay_file.hpp"
#include "replay/replay_platform.hpp"
#include "replay/shown_screen.hpp"
#include "roulette/roulette_game.hpp"

namespace {

using namespace console::platform;
using namespace console::platform::replay;

struct Folder {
  std::filesystem::path path;
  std::filesystem::path home = std::filesystem::current_path();
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "replay-bench-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
    std::filesystem::current_path(path);
  }
  ~Folder() {
    std::filesystem::current_path(home);
    std::filesystem::remove_all(path);
  }
};

// Records the flow on a headless machine the script plays; the replay's bytes.
std::vector<std::uint8_t> record(const std::function<void(HeadlessPlatform&)>& script,
                                 const std::function<void(console::Console&)>& flow, double& playSeconds) {
  const std::string file = "run.rpl";
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  auto machine = std::make_unique<HeadlessPlatform>();
  HeadlessPlatform& headless = *machine;
  script(headless);
  const Micros start = headless.now();
  auto recorder = std::make_unique<Recorder>(headless, fd, ReplayHeader{"bench", "0", "headless"});
  {
    console::Console con(std::make_unique<ReplayPlatform>(std::move(machine), std::move(recorder), true, false));
    con.run(flow);
    playSeconds = static_cast<double>(headless.now() - start) / 1e6;
  }
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One ghost, the face turned every 0.9 s until its lives are lost (the turns
// left over go to the name entry), a name, no more.
void mazechaseGame(HeadlessPlatform& p) {
  p.after(seconds(0.5)).type("1\r");
  const std::uint8_t turns[] = {75, 72, 77, 80, 75, 80, 77, 72};
  for (int i = 0; i < 300; ++i) p.after(seconds(0.9)).extended(turns[i % 8]);
  p.after(seconds(5)).type("Ann\rn\r");
}

void rouletteSpins(HeadlessPlatform& p, int spins) {
  p.after(seconds(1)).type("1\r1000\r");
  for (int i = 0; i < spins; ++i) {
    p.after(seconds(2)).type("17\r10\ro\r5\rS\r20\r").after(seconds(12)).type(i + 1 < spins ? "y\r" : "n\r");
  }
}

void ScreensWholeMazechaseGame(benchmark::State& state) {
  Folder folder;
  double playSeconds = 0;
  const std::vector<std::uint8_t> bytes = record(mazechaseGame, mazechase::runMazeGame, playSeconds);
  Replay replay;
  if (readReplay(bytes, replay)) {
    state.SkipWithError("the recording does not read");
    return;
  }
  std::size_t printed = 0;
  for (auto _ : state) {
    std::filesystem::remove("hiscore.mc");
    auto answers = std::make_unique<RecordedAnswers>(replay, nullptr);
    RecordedAnswers& recorded = *answers;
    auto layer = std::make_unique<ReplayPlatform>(std::make_unique<HeadlessPlatform>(), std::move(answers), false, true);
    ReplayPlatform& shown = *layer;
    std::string out;
    recorded.onKey = [&](const Key&) {
      for (const std::string& row : shown.shownRows()) out += row + "\n";
    };
    console::Console con(std::move(layer));
    con.run(mazechase::runMazeGame);
    if (shown.shownCheck() != replay.end.check) state.SkipWithError("the replay does not match");
    printed = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["play_s"] = playSeconds;
  state.counters["replay_bytes"] = static_cast<double>(bytes.size());
  state.counters["bytes_per_min"] = static_cast<double>(bytes.size()) / (playSeconds / 60);
  state.counters["screens_text_bytes"] = static_cast<double>(printed);
}
BENCHMARK(ScreensWholeMazechaseGame)->Unit(benchmark::kMillisecond);

void RouletteRecordingPerMinute(benchmark::State& state) {
  Folder folder;
  double playSeconds = 0;
  std::size_t size = 0;
  for (auto _ : state) size = record([](HeadlessPlatform& p) { rouletteSpins(p, 4); }, roulette::runRoulette, playSeconds).size();
  state.counters["play_s"] = playSeconds;
  state.counters["bytes_per_min"] = static_cast<double>(size) / (playSeconds / 60);
}
BENCHMARK(RouletteRecordingPerMinute)->Unit(benchmark::kMillisecond);

void GifOfARouletteSpin(benchmark::State& state) {
  Folder folder;
  double playSeconds = 0;
  const std::vector<std::uint8_t> bytes =
      record([](HeadlessPlatform& p) { rouletteSpins(p, 1); }, roulette::runRoulette, playSeconds);
  Replay replay;
  if (readReplay(bytes, replay)) {
    state.SkipWithError("the recording does not read");
    return;
  }
  int frames = 0;
  for (auto _ : state) {
    auto gif = std::make_unique<GifPlatform>("spin.gif", replay.header.start);
    GifPlatform& out = *gif;
    console::Console con(std::make_unique<ReplayPlatform>(std::move(gif), std::make_unique<RecordedAnswers>(replay, nullptr),
                                                         false, false));
    con.run(roulette::runRoulette);
    frames = out.frames();
  }
  state.counters["play_s"] = playSeconds;
  state.counters["gif_bytes"] = static_cast<double>(std::filesystem::file_size("spin.gif"));
  state.counters["frames"] = frames;
}
BENCHMARK(GifOfARouletteSpin)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
