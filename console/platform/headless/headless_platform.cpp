#include "platform/headless/headless_platform.hpp"

#include <algorithm>

#include "platform/headless/headless_audio.hpp"

namespace console::platform {

HeadlessPlatform::HeadlessPlatform(Micros start) : now_(start), scriptTime_(start), idleSince_(start) {}

HeadlessPlatform& HeadlessPlatform::type(std::string_view text) {
  for (char c : text) keys_.push_back({scriptTime_, Key{static_cast<std::uint8_t>(c), 0}});
  return *this;
}

HeadlessPlatform& HeadlessPlatform::press(Key key) {
  keys_.push_back({scriptTime_, key});
  return *this;
}

HeadlessPlatform& HeadlessPlatform::after(Micros delay) {
  scriptTime_ += delay;
  return *this;
}

HeadlessPlatform& HeadlessPlatform::at(Micros when) {
  scriptTime_ = when;
  return *this;
}

void HeadlessPlatform::present(const DisplayFrame& frame) {
  lastFrame_ = frame;
  lastFrame_.cells = lastFrame_.pixels = nullptr;
  lastFrame_.cellText = nullptr;
  ++presents_;
}

void HeadlessPlatform::bell() { bells_.push_back({now_}); }

std::optional<Key> HeadlessPlatform::takeKey() {
  if (keys_.empty() || keys_.front().at > now_) return std::nullopt;
  Key key = keys_.front().key;
  keys_.pop_front();
  idleSince_ = now_;
  return key;
}

void HeadlessPlatform::waitForActivity(Micros deadline) {
  if (keys_.empty() && outOfKeys_) outOfKeys_();
  if (!keys_.empty() && keys_.front().at <= now_) return;
  Micros next = deadline;
  if (!keys_.empty()) next = std::min(next, keys_.front().at);
  if (next > now_) moveClockTo(next);
  if (keys_.empty() && now_ - idleSince_ > idleLimit_) throw ScriptExhausted();
}

void HeadlessPlatform::sleepUntil(Micros deadline) {
  if (deadline > now_) moveClockTo(deadline);
}

// The tone player keeps up with the virtual clock.
void HeadlessPlatform::moveClockTo(Micros when) {
  now_ = when;
  if (audio_) audio_->advanceTo(now_);
}

std::unique_ptr<AudioOutput> HeadlessPlatform::openAudio(TonePlayer& player) {
  return std::make_unique<HeadlessAudio>(*this, player);
}

void HeadlessPlatform::finish(int exitCode) {
  finished_ = true;
  exitCode_ = exitCode;
}

}  // namespace console::platform
