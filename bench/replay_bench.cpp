// Replays on the headless clock: how long --screens takes for a whole maze
// chase game, how large recordings are per minute of play, and how large a
// roulette spin's GIF is. The games are recorded on the headless platform by
// the recording layer itself, as a terminal run records them. And the
// reader's worst case: files of one kind of item as dense as a replay's budget
// of answers allows, read (memory per byte of file, seconds per MB) and played
// through pegsol to the end of their budget.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>

#include "console/console.hpp"
#include "mazechase/game_flow.hpp"
#include "pegsol/pegsol.hpp"
#include "platform/headless/headless_platform.hpp"
#include "programs/gif_platform.hpp"
#include "real_time_platform.hpp"
#include "replay/recorded_answers.hpp"
#include "replay/recorder.hpp"
#include "replay/replay_file.hpp"
#include "replay/replay_platform.hpp"
#include "replay/replay_runs.hpp"
#include "replay/shown_screen.hpp"
#include "roulette/roulette_game.hpp"
#include "support/temp_folder.hpp"

// The heap in use and its peak, for the reader's memory.
namespace {
std::atomic<std::size_t> heapInUse{0};
std::atomic<std::size_t> heapPeak{0};
}  // namespace

// Not inlined, so that the compiler sees no free() of what new gave.
[[gnu::noinline]] void* operator new(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  const std::size_t now = heapInUse += malloc_usable_size(p);
  for (std::size_t peak = heapPeak; now > peak && !heapPeak.compare_exchange_weak(peak, now);) {
  }
  return p;
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  heapInUse -= malloc_usable_size(p);
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

using namespace console::platform;
using namespace console::platform::replay;
using console::programs::GifPlatform;

struct Folder {
  testing_support::TempFolder made{"replay-bench"};
  std::filesystem::path home = std::filesystem::current_path();
  Folder() { std::filesystem::current_path(made.path()); }
  ~Folder() { std::filesystem::current_path(home); }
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
    auto layer =
        std::make_unique<ReplayPlatform>(std::make_unique<HeadlessPlatform>(), std::move(answers), false, true);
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
  for (auto _ : state)
    size = record([](HeadlessPlatform& p) { rouletteSpins(p, 4); }, roulette::runRoulette, playSeconds).size();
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
    console::Console con(std::make_unique<ReplayPlatform>(
        std::move(gif), std::make_unique<RecordedAnswers>(replay, nullptr), false, false));
    con.run(roulette::runRoulette);
    frames = out.frames();
  }
  state.counters["play_s"] = playSeconds;
  state.counters["gif_bytes"] = static_cast<double>(std::filesystem::file_size("spin.gif"));
  state.counters["frames"] = frames;
}
BENCHMARK(GifOfARouletteSpin)->Unit(benchmark::kMillisecond);

// --- The reader's worst case ---

// The densest item of each kind that a replay's budget lets through (the
// clock's one reading, or a run of it as long as the budget, beside the others).
enum Kind { clockRuns, emptyPolls, realKeys, penRuns };
const char* const kindNames[] = {"clock runs, 65 readings in 2 bytes", "polls that found no key, 63 a byte",
                                 "keys, 3 bytes each", "pen readings, 32 a byte"};

Bytes denseReplay(Kind kind, std::size_t size, bool clockAsLongAsTheBudget) {
  Bytes clock{5}, keys, pen;
  Bytes& stream = kind == clockRuns ? clock : kind == penRuns ? pen : keys;
  std::uint64_t answers = 1;
  if (kind == penRuns) pen.push_back(1);
  while (stream.size() < size) {
    switch (kind) {
      case clockRuns:
        clock.push_back(5);
        putVarint(clock, 63 << 1);
        answers += 65;
        break;
      case emptyPolls:
        putVarint(keys, 63 << 1);
        answers += 63;
        break;
      case realKeys:
        keys.insert(keys.end(), {1, 'a', 30});
        answers += 1;
        break;
      case penRuns:
        putVarint(pen, 31 << 2);
        answers += 32;
        break;
    }
  }
  // The clock's one reading repeated to fill the budget (its varint of at most 5 bytes).
  if (clockAsLongAsTheBudget && kind != clockRuns) putVarint(clock, (answerBudget(size + 1) - answers) << 1);
  Bytes file = headerBytes({"pegsol", programVersion(), "headless", seconds(9 * 3600)});
  for (const Bytes& chunk : {dataChunk(clock, keys, pen), endChunk({})})
    file.insert(file.end(), chunk.begin(), chunk.end());
  return file;
}

void ReaderWorstCase(benchmark::State& state) {
  Folder folder;
  const Kind kind = static_cast<Kind>(state.range(0));
  const std::size_t size = bench::briefRun() ? 1 << 20 : 32 << 20;
  const Bytes file = denseReplay(kind, size, false);
  std::ofstream("dense.rpl", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  double seconds = 0, peak = 0, answers = 0;
  for (auto _ : state) {
    const std::size_t before = heapInUse;
    heapPeak = before;
    const auto start = std::chrono::steady_clock::now();
    Replay replay;
    if (const auto why = whyRefused("dense.rpl", "pegsol", replay)) state.SkipWithError(why->c_str());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    peak = static_cast<double>(heapPeak - before);
    answers = static_cast<double>(replay.answers);
  }
  const double megabytes = static_cast<double>(file.size()) / (1 << 20);
  state.SetLabel(kindNames[kind]);
  state.counters["file_MB"] = megabytes;
  state.counters["memory_per_file_byte"] = peak / static_cast<double>(file.size());
  state.counters["s_per_MB"] = seconds / static_cast<double>(state.iterations()) / megabytes;
  state.counters["answers_per_byte"] = answers / static_cast<double>(file.size());
}
BENCHMARK(ReaderWorstCase)->DenseRange(clockRuns, penRuns)->Unit(benchmark::kMillisecond);

// pegsol replayed on the virtual clock, as --screens does (the rows of each
// screen kept, not printed), from a dense file to the end of its answers or
// its budget.
void PlayedToItsBudget(benchmark::State& state) {
  const Kind kind = static_cast<Kind>(state.range(0));
  const std::size_t size = bench::briefRun() ? 16 << 10 : 1 << 20;
  Replay replay;
  if (readReplay(denseReplay(kind, size, true), replay)) {
    state.SkipWithError("the file is refused");
    return;
  }
  double seconds = 0, given = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto answers = std::make_unique<RecordedAnswers>(replay, nullptr);
    RecordedAnswers& recorded = *answers;
    console::Console con(std::make_unique<ReplayPlatform>(std::make_unique<HeadlessPlatform>(replay.header.start),
                                                          std::move(answers), false, true));
    try {
      con.run(pegsol::runPegsol);
    } catch (const RecordingOver&) {
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    given = static_cast<double>(recorded.given());
  }
  const double megabytes =
      static_cast<double>(replay.clock.size() + replay.keys.size() + replay.pen.size()) / (1 << 20);
  state.SetLabel(kindNames[kind]);
  state.counters["answers_given"] = given;
  state.counters["budget"] = static_cast<double>(replay.budget);
  state.counters["s_per_MB"] = seconds / static_cast<double>(state.iterations()) / megabytes;
  state.counters["ns_per_answer"] = seconds / static_cast<double>(state.iterations()) / given * 1e9;
}
BENCHMARK(PlayedToItsBudget)->DenseRange(clockRuns, penRuns)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
