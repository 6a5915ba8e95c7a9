// The tone player on its own thread, timed by the steady clock and making no
// sound, for machines without an audio device. It sleeps until the sounding
// tone ends, or until it is given a tone after having stopped.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/audio/audio_outputs.hpp"
#include "tone_queue.hpp"

namespace console::platform {

namespace {

using Clock = std::chrono::steady_clock;

class SilentAudio : public AudioOutput {
 public:
  explicit SilentAudio(TonePlayer& player) : player_(player), thread_([this] { run(); }) {}

  ~SilentAudio() override {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

  void started() override {
    const std::uint64_t run = player_.position().run;
    {
      std::lock_guard lock(mutex_);
      startedAt_ = Clock::now();
      startedRun_ = run;
      kicked_ = true;
    }
    wake_.notify_one();
  }

 private:
  static std::int64_t samplesIn(Clock::duration d) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(d).count() * sampleRate / 1'000'000'000;
  }
  static Clock::duration durationOf(std::int64_t samples) {
    // Rounded up, so that on waking the tone has ended.
    return std::chrono::nanoseconds((samples * 1'000'000'000 + sampleRate - 1) / sampleRate);
  }

  void run() {
    std::unique_lock lock(mutex_);
    bool active = false;
    Clock::time_point start;
    std::uint64_t run = 0;
    std::int64_t played = 0;
    const auto woken = [this] { return stop_ || kicked_; };
    while (!stop_) {
      if (kicked_) {
        kicked_ = false;
        active = true;
        start = startedAt_;
        run = startedRun_;
        played = 0;
      }
      if (!active) {
        wake_.wait(lock, woken);
        continue;
      }
      const std::int64_t target = samplesIn(Clock::now() - start);
      const TonePlayer::Position at = player_.advance(target > played ? target - played : 0, {}, run);
      if (target > played) played = target;
      if (!at.running || at.run != run) {
        active = false;
        continue;
      }
      wake_.wait_until(lock, start + durationOf(played + at.samplesLeft), woken);
    }
  }

  TonePlayer& player_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool kicked_ = false;
  Clock::time_point startedAt_;
  std::uint64_t startedRun_ = 0;
  std::thread thread_;  // last: starts when everything it uses is ready
};

}  // namespace

std::unique_ptr<AudioOutput> openSilentAudio(TonePlayer& player) {
  return std::make_unique<SilentAudio>(player);
}

}  // namespace console::platform
