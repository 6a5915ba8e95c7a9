// The tone player's costs: how closely the silent timed player (the one used
// where there is no audio device) keeps time when a game's queue is full, the
// CPU a program takes while it waits for the queue, and one audio callback.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "console_state.hpp"
#include "platform/native/audio_outputs.hpp"
#include "platform/platform.hpp"
#include "real_time_platform.hpp"

namespace {

using console::platform::Micros;

// The silent timed player, as where no audio device opens.
class RealTime : public bench::RealTimePlatform {
 public:
  std::unique_ptr<console::platform::AudioOutput> openAudio(console::platform::ToneSource& player) override {
    return console::platform::openSilentAudio(player);
  }
};

using bench::cpuSeconds;

// Chirps of the maze game (each 104 Hz 22 units, silences 3 and 26, 65 Hz
// 22 units, silences 3 and 26: 102 units, 0.255 s) queued as fast as the queue
// takes them, then waited for. Reports how late the end came against the
// length of the sound, and the CPU used meanwhile. One chirp in a brief run.
void SilentPlayerPacing(benchmark::State& state) {
  const auto chirps = bench::briefRun() ? 1 : static_cast<int>(state.range(0));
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

// The SDL player through SDL's disk driver (writing to /dev/null at the pace of
// a device), where the audio device stands in for a sound card.
class RealTimeSdl : public bench::RealTimePlatform {
 public:
  std::unique_ptr<console::platform::AudioOutput> openAudio(console::platform::ToneSource& player) override {
    return console::platform::openSdlAudio(player);
  }
};

// 100 waits for the player (6 in a brief run): beep after a tone, and foreground music played
// out, alternately, with tones of 5 to 24 units. Each wait's lateness is how
// long after the player reached the end the wait returned: a thread watches
// the player (every 100 us) for the moment it stops. Arg 0: the silent
// player, against its own schedule too; arg 1: SDL's disk driver.
void WaitLateness(benchmark::State& state) {
  const bool device = state.range(0) != 0;
  if (device) {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  }
  for (auto _ : state) {
    std::unique_ptr<console::platform::Platform> platform;
    if (device) {
      platform = std::make_unique<RealTimeSdl>();
    } else {
      platform = std::make_unique<RealTime>();
    }
    console::Console con(std::move(platform));
    double worst = 0, total = 0, worstScheduled = 0;
    int overUnit = 0;
    bool opened = true;
    const int waits = bench::briefRun() ? 6 : 100;
    con.run([&](console::Console& c) {
      console::TonePlayer& player = console::consoleState(c).sound.player;
      std::atomic<bool> watching{true};
      std::atomic<std::int64_t> stoppedAt{0};
      std::atomic<std::uint64_t> runSeen{0};
      const auto nowNanos = [] {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
      };
      std::thread watcher([&] {
        bool wasRunning = false;
        while (watching) {
          const auto at = player.position();
          if (wasRunning && !at.running && stoppedAt == 0) {
            runSeen = at.run;
            stoppedAt = nowNanos();
          }
          wasRunning = at.running;
          std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
      });
      for (int i = 0; i < waits; ++i) {
        const int units = 5 + (i * 7) % 20;
        stoppedAt = 0;
        const std::int64_t queuedAt = nowNanos();
        if (i % 2 == 0) {
          c.playMusic("mb");
          c.soundTone(440, static_cast<float>(units) / 22.0f);
          c.beep();
        } else {
          // Tempo 255, length L: a note of 96000 / (255 L) units.
          c.playMusic("mft255l" + std::to_string(96000 / 255 / units) + "n34");
        }
        const std::int64_t returnedAt = nowNanos();
        while (stoppedAt == 0 && nowNanos() - returnedAt < 1'000'000'000) std::this_thread::yield();
        if (stoppedAt == 0) {
          opened = false;
          break;
        }
        const double late = static_cast<double>(returnedAt - stoppedAt) / 1e6;
        worst = std::max(worst, late);
        total += late;
        if (late > 2.5) ++overUnit;
        if (i % 2 == 0) {
          const double scheduled = static_cast<double>(returnedAt - queuedAt) / 1e6 - units * 2.5;
          worstScheduled = std::max(worstScheduled, scheduled);
        }
      }
      watching = false;
      watcher.join();
    });
    if (!opened) {
      state.SkipWithError("the player never stopped (no SDL disk audio?)");
      break;
    }
    state.counters["worst_late_ms"] = worst;
    state.counters["mean_late_ms"] = total / waits;
    state.counters["worst_vs_schedule_ms"] = worstScheduled;
    state.counters["over_one_unit"] = overUnit;
  }
  if (device) {
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
  }
}
BENCHMARK(WaitLateness)->Arg(0)->Arg(1)->ArgName("device")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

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
