// A platform with no display that keeps real time, for running the system's
// own audio players in tests: its waits sleep until their deadline.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "platform/audio_output.hpp"
#include "platform/native/clock_hook_thread.hpp"
#include "platform/platform.hpp"

namespace sound_testing {

class RealTimePlatform : public console::platform::Platform {
 public:
  using Opener = std::function<std::unique_ptr<console::platform::AudioOutput>(console::platform::ToneSource&)>;
  // A run still waiting `budget` after the platform was made is stopped, so a
  // fault that makes a sound last for minutes fails at once instead of playing on.
  explicit RealTimePlatform(Opener open, std::chrono::milliseconds budget = std::chrono::seconds(10))
      : open_(std::move(open)), end_(now() + std::chrono::duration_cast<std::chrono::microseconds>(budget).count()) {}

  void present(const console::platform::DisplayFrame&) override {}
  void bell() override { ++bells; }
  std::optional<console::platform::Key> takeKey() override { return std::nullopt; }
  void setLockKeys(std::uint8_t) override {}
  console::platform::Micros now() override {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  void waitForActivity(console::platform::Micros deadline) override { sleepUntil(deadline); }
  void sleepUntil(console::platform::Micros deadline) override {
    if (now() >= end_) throw console::platform::RunStopped{};
    std::this_thread::sleep_until(
        std::chrono::steady_clock::time_point(std::chrono::microseconds(std::min(deadline, end_))));
  }
  void finish(int) override {}
  std::unique_ptr<console::platform::AudioOutput> openAudio(console::platform::ToneSource& player) override {
    return open_(player);
  }
  std::unique_ptr<console::platform::ClockHook> hookClockTick(std::function<void()> onTick) override {
    return console::platform::startClockHookThread(std::move(onTick));
  }

  int bells = 0;

 private:
  Opener open_;
  console::platform::Micros end_;
};

}  // namespace sound_testing
