// A whole maze chase game of four lives on the headless clock: four ghosts,
// a player that never steers, the name entry and the closing notice. Reports
// the wall time of one game and how much play time it stands for.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "console/console.hpp"
#include "mazechase/game_flow.hpp"
#include "platform/headless/headless_platform.hpp"
#include "support/temp_folder.hpp"

namespace {

using console::platform::HeadlessPlatform;
using console::platform::seconds;

void wholeGameOfFourLives(benchmark::State& state) {
  const testing_support::TempFolder folder("mazechase-bench");
  const std::filesystem::path& dir = folder.path();
  const auto start = seconds(9 * 3600);
  double playSeconds = 0;
  for (auto _ : state) {
    std::filesystem::remove(dir / "hiscore.mc");
    auto owned = std::make_unique<HeadlessPlatform>(start);
    HeadlessPlatform& platform = *owned;
    // The keys after play wait far ahead; the game is over long before them.
    platform.type("4\r").after(seconds(3600)).type("Ann\rn\r");
    console::Console con(std::move(owned));
    con.run([&](console::Console& c) { mazechase::runMazeGameAt(c, dir); });
    // The last falling sweep ends play.
    const auto& last = platform.tones().back();
    playSeconds = static_cast<double>(last.at - start) / 1e6 + last.units / 400.0;
  }
  state.counters["virtual_play_s"] = playSeconds;
}

}  // namespace

BENCHMARK(wholeGameOfFourLives)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
