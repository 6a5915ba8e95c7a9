// The tone player in a browser: it keeps its time on the steady clock from the
// program's waits, as the silent player does on its thread, and each tone it
// takes is scheduled as a Web Audio square wave on the sample where it starts.
// Without an audio context (none yet before the player's first key or touch,
// or audio blocked) the same timing paces the games silently.
#include "platform/audio_output.hpp"
#include "platform/tone_source.hpp"
#include "platform/web/web_clock.hpp"
#include "platform/web/web_page_calls.hpp"
#include "platform/web/web_platform.hpp"

namespace console::platform {

namespace {

class WebAudio;
WebAudio* current = nullptr;

class WebAudio : public AudioOutput {
 public:
  explicit WebAudio(ToneSource& player) : player_(player) { current = this; }
  ~WebAudio() override {
    if (current == this) current = nullptr;
    web_audio_cut();
  }
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

  void started() override {
    const ToneSource::Position at = player_.position();
    // Whatever of an earlier run was still to sound has been silenced.
    if (active_) web_audio_cut();
    origin_ = web::steadyMicros();
    played_ = 0;
    scheduledEnd_ = 0;
    run_ = at.run;
    active_ = true;
    web_audio_run_starts();
    schedule(at.sounding, 0);
  }

  Micros advanceTo(Micros now) {
    if (!active_) return now + microsPerDay;
    const std::int64_t target = (now - origin_) * sampleRate / 1'000'000;
    const ToneSource::Position at = player_.advance(
        target > played_ ? target - played_ : 0,
        [this](ToneEntry entry, std::int64_t runSample) { schedule(entry, runSample); }, run_);
    if (target > played_) played_ = target;
    if (!at.running || at.run != run_) {
      // Stopped before the end of what was scheduled: the speaker was switched off.
      if (at.run != run_ || at.runSamples < scheduledEnd_) web_audio_cut();
      active_ = false;
      return now + microsPerDay;
    }
    // Rounded up, so that on waking the tone has ended.
    return origin_ + ((played_ + at.samplesLeft) * 1'000'000 + sampleRate - 1) / sampleRate;
  }

 private:
  void schedule(ToneEntry entry, std::int64_t runSample) {
    if (entry.frequency == 0) return;
    const std::int64_t end = runSample + std::int64_t{entry.units} * samplesPerUnit;
    web_audio_tone(entry.frequency, static_cast<double>(runSample), static_cast<double>(end));
    scheduledEnd_ = end;
  }

  ToneSource& player_;
  Micros origin_ = 0;
  std::int64_t played_ = 0;
  std::int64_t scheduledEnd_ = 0;
  std::uint64_t run_ = 0;
  bool active_ = false;
};

}  // namespace

namespace web {

std::unique_ptr<AudioOutput> WebPlatform::openAudio(ToneSource& player) { return std::make_unique<WebAudio>(player); }

Micros advanceAudio(Micros now) { return current != nullptr ? current->advanceTo(now) : now + microsPerDay; }

}  // namespace web

}  // namespace console::platform
