/*
 * Ties the tone player to virtual time by counting samples from the moment its run started. The
 * platform calls advanceTo as its clock moves, and the player then reports the entries it reaches,
 * which are recorded at their own times. A start resets both origin and count, so sample numbers
 * hold within one run only.
 */
#include "platform/headless/headless_audio.hpp"

#include "platform/headless/headless_platform.hpp"
#include "platform/tone_source.hpp"

namespace console::platform {

namespace {
// 48000 samples a second against 1000000 microseconds: 6 samples in 125 us,
// so a unit of 120 samples is exactly 2500 us.
constexpr std::int64_t samplesPer125Micros = 6;
}  // namespace

HeadlessAudio::HeadlessAudio(HeadlessPlatform& platform, ToneSource& player) : platform_(platform), player_(player) {
  platform_.attachAudio(this);
}

HeadlessAudio::~HeadlessAudio() { platform_.attachAudio(nullptr); }

Micros HeadlessAudio::timeOf(std::int64_t runSample) const { return origin_ + runSample * 125 / samplesPer125Micros; }

void HeadlessAudio::started() {
  origin_ = platform_.now();
  played_ = 0;
  const ToneSource::Position at = player_.position();
  platform_.recordTone({origin_, at.sounding.frequency, at.sounding.units});
}

std::optional<Micros> HeadlessAudio::toneEndsAt() const {
  const ToneSource::Position at = player_.position();
  if (!at.running) return std::nullopt;
  return timeOf(at.runSamples + at.samplesLeft);
}

Micros HeadlessAudio::nextChangeAt(Micros now, const PlayerPoint&) {
  const auto end = toneEndsAt();
  // With no tone running, or its end already reached, the answer is now, never a past time.
  return end && *end > now ? *end : now;
}

void HeadlessAudio::advanceTo(Micros now) {
  // Counted from the origin rather than the last call, so rounding down never adds up: 2500 us
  // gives 120 samples.
  const std::int64_t target = (now - origin_) * samplesPer125Micros / 125;
  if (target <= played_) return;
  player_.advance(target - played_, [this](ToneEntry entry, std::int64_t runSample) {
    platform_.recordTone({timeOf(runSample), entry.frequency, entry.units});
  });
  played_ = target;
}

}  // namespace console::platform
