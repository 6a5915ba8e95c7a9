// The tone player as an SDL audio callback: the device pulls samples and the
// player takes each queued entry on the sample where the one before it ends.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <mutex>

#include "platform/native/audio_outputs.hpp"
#include "platform/native/sdl_library.hpp"
#include "platform/tone_source.hpp"

namespace console::platform {

namespace {

// Audio libraries complain on stderr when there is no sound card; a game on a
// terminal must not show that, so stderr is parked on /dev/null meanwhile.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

void quietLog(void*, int, int, const char*) {}

// The device asks for samples a buffer at a time, at the pace it plays them:
// the player reaches a sample at the callback that renders it.
class SdlAudio : public AudioOutput {
 public:
  SdlAudio(const sdl::Library& sdl, ToneSource& player) : sdl_(sdl), player_(player) {}
  ~SdlAudio() override {
    if (device_ != 0) sdl_.closeAudioDevice(device_);
    sdl_.quitSubSystem(sdl::initAudio);
  }
  void open(sdl::AudioDeviceId device, int bufferSamples) {
    device_ = device;
    bufferSamples_ = bufferSamples;
    period_ = std::chrono::nanoseconds(std::int64_t{bufferSamples} * 1'000'000'000 / sampleRate);
  }
  void started() override {}

  // Shortly before the callback that will render the tone's end, by the pace
  // of the callbacks so far; from then on the caller looks again and again.
  Micros nextChangeAt(Micros now, const PlayerPoint& at) override {
    std::lock_guard lock(mutex_);
    const std::int64_t ahead = at.toneEnd() - rendered_;
    if (!calledBack_ || at.run != renderedRun_ || ahead <= 0) return now + playerRecheck;
    const std::int64_t buffers = (ahead + bufferSamples_ - 1) / bufferSamples_;
    const auto due = lastCallback_ + buffers * period_ - early;
    const auto left = std::chrono::ceil<std::chrono::microseconds>(due - Clock::now());
    return now + std::max<Micros>(left.count(), playerRecheck);
  }

  static void callback(void* user, std::uint8_t* stream, int length) {
    auto& self = *static_cast<SdlAudio*>(user);
    self.player_.render(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(length) / 2);
    const ToneSource::Position at = self.player_.position();
    const Clock::time_point now = Clock::now();
    std::lock_guard lock(self.mutex_);
    if (self.calledBack_) {
      // The device's own pace, which need not be its nominal one, smoothed.
      const auto interval = std::min<Clock::duration>(now - self.lastCallback_, 4 * self.period_);
      self.period_ += (interval - self.period_) / 8;
    }
    self.lastCallback_ = now;
    self.rendered_ = at.runSamples;
    self.renderedRun_ = at.run;
    self.calledBack_ = true;
  }

 private:
  const sdl::Library& sdl_;
  ToneSource& player_;
  sdl::AudioDeviceId device_ = 0;
  int bufferSamples_ = 512;
  using Clock = std::chrono::steady_clock;
  // How long before the estimated callback a waiting caller starts looking.
  static constexpr auto early = std::chrono::milliseconds(2);

  std::mutex mutex_;  // the callback's note of where it got to, and when
  bool calledBack_ = false;
  Clock::time_point lastCallback_;
  Clock::duration period_{};
  std::int64_t rendered_ = 0;
  std::uint64_t renderedRun_ = 0;
};

}  // namespace

std::unique_ptr<AudioOutput> openSdlAudio(ToneSource& player) {
  QuietStderr quiet;
  const sdl::Library* sdl = sdl::library();
  if (sdl == nullptr) return nullptr;
  // SDL would otherwise take over SIGINT and SIGTERM, which the backends handle.
  sdl->setHint(sdl::noSignalHandlersHint, "1");
  sdl->logSetOutputFunction(quietLog, nullptr);
  if (sdl->initSubSystem(sdl::initAudio) != 0) return nullptr;
  sdl::AudioSpec want{};
  want.freq = sampleRate;
  want.format = sdl::audioS16System;
  want.channels = 1;
  want.samples = 512;
  auto output = std::make_unique<SdlAudio>(*sdl, player);
  want.callback = &SdlAudio::callback;
  want.userdata = output.get();
  sdl::AudioSpec have{};
  // No changes allowed: SDL converts if the device differs, so a unit stays 120 samples.
  const sdl::AudioDeviceId device = sdl->openAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) return nullptr;  // the output's end quits the audio again
  output->open(device, have.samples > 0 ? have.samples : want.samples);
  sdl->pauseAudioDevice(device, 0);
  return output;
}

}  // namespace console::platform
