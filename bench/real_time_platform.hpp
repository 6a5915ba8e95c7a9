// What the benchmarks that measure real time share: a platform with no display
// whose waits really sleep, and the CPU time the process has used.
#pragma once

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "platform/native/audio_outputs.hpp"
#include "platform/native/clock_hook_thread.hpp"
#include "platform/platform.hpp"

namespace bench {

using console::platform::Micros;

// The smoke run with the tests (ctest sets GAMES_BENCH_BRIEF) only shows that
// each case still runs: the real-time cases then take a few waits and a fifth
// of a second instead of the figures' full length.
inline bool briefRun() {
  const char* brief = std::getenv("GAMES_BENCH_BRIEF");
  return brief != nullptr && *brief != '\0';
}
// A stretch of real time for a measurement: the given length, or 0.2 s in a brief run.
inline std::chrono::microseconds measuredStretch(std::chrono::microseconds full) {
  return briefRun() ? std::chrono::microseconds(200'000) : full;
}

class RealTimePlatform : public console::platform::Platform {
 public:
  void present(const console::platform::DisplayFrame&) override {}
  void bell() override {}
  std::optional<console::platform::Key> takeKey() override { return std::nullopt; }
  void setLockKeys(std::uint8_t) override {}
  Micros now() override {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  void waitForActivity(Micros deadline) override { sleepUntil(deadline); }
  void sleepUntil(Micros deadline) override {
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::microseconds(deadline)));
  }
  void finish(int) override {}
  std::unique_ptr<console::platform::AudioOutput> openAudio(console::platform::ToneSource& player) override {
    return console::platform::openSystemAudio(player);
  }
  std::unique_ptr<console::platform::ClockHook> hookClockTick(std::function<void()> onTick) override {
    return console::platform::startClockHookThread(std::move(onTick));
  }
};

inline double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace bench
