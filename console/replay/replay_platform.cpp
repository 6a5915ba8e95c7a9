#include "replay/replay_platform.hpp"

#include <algorithm>
#include <span>

#include "platform/clock_ticks.hpp"
#include "replay/replay_audio.hpp"
#include "replay/shown_screen.hpp"

namespace console::platform::replay {

namespace {

class TickHook : public ClockHook {
 public:
  explicit TickHook(ReplayPlatform& layer) : layer_(layer) {}
  ~TickHook() override { layer_.unhookClock(); }

 private:
  ReplayPlatform& layer_;
};

// Whether the frame shows what bytes hold (its mode, width and what it shows);
// if not, bytes hold it from now on.
bool sameScreen(const DisplayFrame& frame, std::vector<std::uint8_t>& bytes) {
  const std::uint8_t kind[2] = {static_cast<std::uint8_t>(frame.mode), static_cast<std::uint8_t>(frame.width)};
  const std::span<const std::uint8_t> parts[] = {
      {kind, sizeof kind},
      frame.mode == ScreenMode::text ? std::span<const std::uint8_t>(frame.cells, 2 * frame.width * 25)
                                     : std::span<const std::uint8_t>(frame.pixels, 640 * 200),
      frame.mode == ScreenMode::text
          ? std::span<const std::uint8_t>()
          : std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(frame.cellText), 2 * 80 * 25)};
  std::size_t size = 0;
  for (const auto& part : parts) size += part.size();
  bool same = bytes.size() == size;
  for (std::size_t at = 0; const auto& part : parts) {
    same = same && std::equal(part.begin(), part.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    at += part.size();
  }
  if (same) return true;
  bytes.clear();
  for (const auto& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
  return false;
}

}  // namespace

ReplayPlatform::ReplayPlatform(std::unique_ptr<Platform> inner, std::unique_ptr<Answers> answers, bool soundOnInner,
                               bool keepRows)
    : inner_(std::move(inner)), answers_(std::move(answers)), soundOnInner_(soundOnInner), keepRows_(keepRows) {
  answered_ = answers_->clock();
}

ReplayPlatform::~ReplayPlatform() = default;

Micros ReplayPlatform::now() {
  answered_ = answers_->clock();
  if (audio_) audio_->advanceTo(answered_);
  // The pen sampler runs here, on the program's thread, once for the ticks passed.
  if (onTick_ && answered_ >= nextTick_) {
    nextTick_ = nextTickAt(answered_);
    const std::function<void()> tick = onTick_;
    tick();
  }
  return answered_;
}

// Waits are cut at each tick while the clock is hooked and at each end of a
// tone, so that the sampler and the tones keep their times; every piece ends in
// an answered reading, and only those readings decide when the wait is over.
void ReplayPlatform::wait(Micros deadline, bool forInput) {
  for (;;) {
    Micros until = deadline;
    if (onTick_) until = std::min(until, nextTick_);
    if (audio_) {
      if (const auto end = audio_->toneEndsAt()) until = std::min(until, *end);
    }
    answers_->wait(until, forInput);
    const Micros at = now();
    if (at >= deadline || (forInput && at < until)) return;
  }
}

void ReplayPlatform::present(const DisplayFrame& frame) {
  if (!sameScreen(frame, shownBytes_)) {
    check_ = screenCheck(frame);
    if (keepRows_) rows_ = screenRows(frame);
  }
  answers_->shown(check_);
  inner_->present(frame);
}

void ReplayPlatform::finish(int exitCode) {
  if (audio_) audio_->silence();
  answers_->ended(exitCode, check_);
  inner_->finish(exitCode);
}

std::unique_ptr<AudioOutput> ReplayPlatform::openAudio(ToneSource& player) {
  return std::make_unique<ReplayAudio>(*this, player, soundOnInner_ ? inner_.get() : nullptr);
}

std::unique_ptr<ClockHook> ReplayPlatform::hookClockTick(std::function<void()> onTick) {
  onTick_ = std::move(onTick);
  nextTick_ = nextTickAt(answered_);
  return std::make_unique<TickHook>(*this);
}

}  // namespace console::platform::replay
