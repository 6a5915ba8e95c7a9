// The tone player on its own thread, timed by the steady clock and making no
// sound, for machines without an audio device. It sleeps until the sounding
// tone ends, or until it is given a tone after having stopped. A caller waiting
// for the player brings it up to the moment itself, so that the wait ends when
// the tone does, whenever the thread happens to wake.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/native/audio_outputs.hpp"
#include "platform/tone_source.hpp"

namespace console::platform {

namespace {

using Clock = std::chrono::steady_clock;

class SilentAudio : public AudioOutput {
 public:
  SilentAudio(ToneSource& player, SteadyClock clock)
      : player_(player), clock_(std::move(clock)), thread_([this] { run(); }) {}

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
      active_ = true;
      start_ = clock_();
      run_ = run;
      played_ = 0;
    }
    wake_.notify_one();
  }

  void catchUp() override {
    std::lock_guard lock(mutex_);
    advanceToNow();
  }

  Micros nextChangeAt(Micros now, const PlayerPoint& at) override {
    std::lock_guard lock(mutex_);
    if (!active_ || at.run != run_) return now + playerRecheck;
    const auto left = std::chrono::ceil<std::chrono::microseconds>(start_ + durationOf(at.toneEnd()) - clock_());
    return now + std::max<Micros>(left.count(), 1);
  }

 private:
  static std::int64_t samplesIn(Clock::duration d) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(d).count() * sampleRate / 1'000'000'000;
  }
  static Clock::duration durationOf(std::int64_t samples) {
    // Rounded up, so that on waking the tone has ended.
    return std::chrono::nanoseconds((samples * 1'000'000'000 + sampleRate - 1) / sampleRate);
  }

  // Plays what is due by now; returns the player as it then stands. Under mutex_.
  ToneSource::Position advanceToNow() {
    const std::int64_t target = samplesIn(clock_() - start_);
    const ToneSource::Position at = player_.advance(active_ && target > played_ ? target - played_ : 0, {}, run_);
    if (target > played_) played_ = target;
    if (!at.running || at.run != run_) active_ = false;
    return at;
  }

  void run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
      if (!active_) {
        wake_.wait(lock);
        continue;
      }
      const ToneSource::Position at = advanceToNow();
      if (!active_) continue;
      const std::uint64_t run = run_;
      wake_.wait_until(lock, start_ + durationOf(played_ + at.samplesLeft),
                       [this, run] { return stop_ || run_ != run; });
    }
  }

  ToneSource& player_;
  const SteadyClock clock_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  // The run being played: when it began and the samples played of it.
  bool active_ = false;
  Clock::time_point start_;
  std::uint64_t run_ = 0;
  std::int64_t played_ = 0;
  std::thread thread_;  // last: starts when everything it uses is ready
};

}  // namespace

std::unique_ptr<AudioOutput> openSilentAudio(ToneSource& player, SteadyClock clock) {
  if (!clock) clock = [] { return std::chrono::steady_clock::now(); };
  return std::make_unique<SilentAudio>(player, std::move(clock));
}

}  // namespace console::platform
