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

bool HeadlessPlatform::announceDueKeys() {
  bool arrived = false;
  for (TimedKey& k : keys_) {
    if (k.at <= now_ && !k.announced) arrived = k.announced = true;
  }
  return arrived;
}

// Returns when a key arrives that no wait has returned for yet (a key typed but
// not taken does not end every later wait, just as on a real keyboard), when
// the sounding tone ends, or at the deadline.
void HeadlessPlatform::waitForActivity(Micros deadline) {
  if (announceDueKeys()) return;
  Micros next = deadline;
  for (const TimedKey& k : keys_) {
    if (!k.announced) next = std::min(next, k.at);
  }
  if (audio_) {
    if (auto end = audio_->toneEndsAt()) next = std::min(next, *end);
  }
  if (next > now_) now_ = next;
  if (audio_) audio_->advanceTo(now_);
  announceDueKeys();
  if (keys_.empty() && now_ - idleSince_ > idleLimit_) throw ScriptExhausted();
}

std::unique_ptr<AudioOutput> HeadlessPlatform::openAudio(TonePlayer& player) {
  return std::make_unique<HeadlessAudio>(*this, player);
}

void HeadlessPlatform::finish(int exitCode) {
  finished_ = true;
  exitCode_ = exitCode;
}

}  // namespace console::platform
