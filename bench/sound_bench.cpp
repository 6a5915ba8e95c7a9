// The tone player's costs: how closely the silent timed player (the one used
// where there is no audio device) keeps time when a game's queue is full, the
// CPU a program takes while it waits for the queue, and one audio callback.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <thread>
#include <vector>

#include "console_state.hpp"
#include "platform/audio/audio_outputs.hpp"
#include "platform/platform.hpp"
#include "real_time_platform.hpp"

namespace {

using console::platform::Micros;

// The silent timed player, as where no audio device opens.
class RealTime : public bench::RealTimePlatform {
 public:
  std::unique_ptr<console::platform::AudioOutput> openAudio(console::TonePlayer& player) override {
    return console::platform::openSilentAudio(player);
  }
};

using bench::cpuSeconds;

// Chirps of the maze game (each 104 Hz 22 units, silences 3 and 26, 65 Hz
// 22 units, silences 3 and 26: 102 units, 0.255 s) queued as fast as the queue
// takes them, then waited for. Reports how late the end came against the
// length of the sound, and the CPU used meanwhile.
void SilentPlayerPacing(benchmark::State& state) {
  const auto chirps = static_cast<int>(state.range(0));
  for (auto _ : state) {
    console::Console con(std::make_unique<RealTime>());
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = cpuSeconds();
    con.run([chirps](console::Console& c) {
      c.playMusic("mbt255l14");
      for (int i = 0; i < chirps; ++i) c.playMusic("n9n0n1n0");
      c.beep();
    });
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double cpu = cpuSeconds() - cpuStart;
    state.counters["late_ms"] = (wall - chirps * 102 / 400.0) * 1000.0;
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
  }
}
BENCHMARK(SilentPlayerPacing)->Arg(4)->Arg(40)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One SDL audio callback of 512 samples while a tone sounds.
void RenderCallback(benchmark::State& state) {
  console::TonePlayer player;
  std::vector<std::int16_t> out(512);
  for (auto _ : state) {
    if (!player.position().running) player.append({440, 65535});
    player.render(out.data(), out.size());
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(RenderCallback);

}  // namespace

BENCHMARK_MAIN();
