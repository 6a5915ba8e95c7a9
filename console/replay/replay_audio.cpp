#include "replay/replay_audio.hpp"

#include "replay/replay_platform.hpp"

namespace console::platform::replay {

namespace {
// 48000 samples a second: 6 samples in 125 us.
constexpr std::int64_t samplesPer125Micros = 6;
}  // namespace

ReplayAudio::ReplayAudio(ReplayPlatform& layer, ToneSource& player, Platform* soundOn)
    : layer_(layer), player_(player), soundOn_(soundOn) {
  layer_.attachAudio(this);
}

ReplayAudio::~ReplayAudio() {
  layer_.attachAudio(nullptr);
  copyOutput_.reset();
}

void ReplayAudio::copy(ToneEntry entry) {
  if (soundOn_ == nullptr) return;
  if (!copyOutput_) copyOutput_ = soundOn_->openAudio(copy_);
  // A copy that has fallen a whole queue behind drops the tone rather than hold the program.
  if (copy_.append(entry) == TonePlayer::Append::started) copyOutput_->started();
}

// The program silenced the player (a tone of no length, the end) between two advances.
void ReplayAudio::noticeSilencing() {
  if (running_ && !player_.position().running) copy_.silence();
  running_ = player_.position().running;
}

void ReplayAudio::started() {
  if (running_) copy_.silence();
  origin_ = layer_.answered();
  played_ = 0;
  running_ = true;
  copy(player_.position().sounding);
}

void ReplayAudio::queued(ToneEntry entry) { copy(entry); }

void ReplayAudio::catchUp() { advanceTo(layer_.answered()); }

std::optional<Micros> ReplayAudio::toneEndsAt() const {
  const ToneSource::Position at = player_.position();
  if (!at.running) return std::nullopt;
  const std::int64_t end = at.runSamples + at.samplesLeft;
  return origin_ + (end * 125 + samplesPer125Micros - 1) / samplesPer125Micros;
}

Micros ReplayAudio::nextChangeAt(Micros now, const PlayerPoint&) {
  advanceTo(now);
  const auto end = toneEndsAt();
  return end && *end > now ? *end : now;
}

void ReplayAudio::advanceTo(Micros now) {
  noticeSilencing();
  if (!running_) return;
  const std::int64_t target = (now - origin_) * samplesPer125Micros / 125;
  if (target <= played_) return;
  player_.advance(target - played_);
  played_ = target;
  running_ = player_.position().running;
}

void ReplayAudio::silence() {
  copy_.silence();
  running_ = player_.position().running;
}

}  // namespace console::platform::replay
