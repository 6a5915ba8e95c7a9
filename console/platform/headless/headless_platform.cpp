#include "platform/headless/headless_platform.hpp"

#include <algorithm>

#include "platform/clock_ticks.hpp"
#include "platform/headless/headless_audio.hpp"
#include "platform/headless/headless_clock_hook.hpp"

namespace console::platform {

HeadlessPlatform::HeadlessPlatform(Micros start) : now_(start), scriptTime_(start), idleSince_(start) {}

void HeadlessPlatform::addKey(Key key, bool text) {
  keys_.push_back({scriptTime_, key, lastKeyAt_ == scriptTime_, text});
  lastKeyAt_ = scriptTime_;
}

HeadlessPlatform& HeadlessPlatform::type(std::string_view text) {
  for (char c : text) addKey(Key{static_cast<std::uint8_t>(c), 0});
  return *this;
}

HeadlessPlatform& HeadlessPlatform::paste(std::string_view text) {
  for (char c : text) addKey(Key{static_cast<std::uint8_t>(c), 0}, true);
  return *this;
}

HeadlessPlatform& HeadlessPlatform::press(Key key) {
  addKey(key);
  return *this;
}

HeadlessPlatform& HeadlessPlatform::after(Micros delay) {
  scriptTime_ += delay;
  return *this;
}

HeadlessPlatform& HeadlessPlatform::at(Micros when) {
  // May go back as well as forward: pen events are sorted by time, but keys stay in the order they
  // were added.
  scriptTime_ = when;
  return *this;
}

void HeadlessPlatform::addPen(const PenReading& reading) {
  // After every event at the same time, so that a script reads in its order.
  const auto at =
      std::upper_bound(pen_.begin(), pen_.end(), scriptTime_, [](Micros t, const TimedPen& e) { return t < e.at; });
  pen_.insert(at, TimedPen{scriptTime_, reading});
}

HeadlessPlatform& HeadlessPlatform::penDown(int row, int column) {
  // Row 1, column 3 becomes pixel 20, 4 and the zero-based cell 0, 2.
  addPen(PenReading{true, (column - 1) * 8 + 4, (row - 1) * 8 + 4, row - 1, column - 1});
  return *this;
}

HeadlessPlatform& HeadlessPlatform::penUp() {
  addPen(PenReading{});
  return *this;
}

HeadlessPlatform& HeadlessPlatform::touch(int row, int column, Micros hold) {
  penDown(row, column);
  after(hold);
  penUp();
  return after(hold);
}

std::size_t HeadlessPlatform::touchesLeft() const {
  const auto next =
      std::upper_bound(pen_.begin(), pen_.end(), now_, [](Micros t, const TimedPen& e) { return t < e.at; });
  return static_cast<std::size_t>(pen_.end() - next);
}

std::optional<Micros> HeadlessPlatform::lastPenEvent() const {
  const auto next =
      std::upper_bound(pen_.begin(), pen_.end(), now_, [](Micros t, const TimedPen& e) { return t < e.at; });
  if (next == pen_.begin()) return std::nullopt;
  return std::prev(next)->at;
}

PenReading HeadlessPlatform::readPen() {
  const auto next =
      std::upper_bound(pen_.begin(), pen_.end(), now_, [](Micros t, const TimedPen& e) { return t < e.at; });
  if (next == pen_.begin()) return PenReading{};
  return std::prev(next)->reading;
}

std::unique_ptr<ClockHook> HeadlessPlatform::hookClockTick(std::function<void()> onTick) {
  // The hook attaches itself here and detaches in its destructor, so it must be destroyed before
  // this platform.
  return std::make_unique<HeadlessClockHook>(*this, std::move(onTick));
}

bool HeadlessPlatform::scriptRunOut() const { return keysLeft() == 0 && touchesLeft() == 0; }

void HeadlessPlatform::present(const DisplayFrame& frame) {
  // Each row written in place: a replay checked at once presents at every idle poll.
  shownRows_.resize(25);
  for (int row = 0; row < 25; ++row) {
    std::string& shown = shownRows_[row];
    shown.resize(static_cast<std::size_t>(frame.width));
    for (int column = 0; column < frame.width; ++column) {
      const int cell = row * frame.width + column;
      const int code = frame.mode == ScreenMode::text ? frame.cells[2 * cell] : frame.cellText[cell];
      shown[static_cast<std::size_t>(column)] = code < 0 ? ' ' : static_cast<char>(code);
    }
  }
  lastFrame_ = frame;
  lastFrame_.cells = lastFrame_.pixels = nullptr;
  lastFrame_.cellText = nullptr;
  ++presents_;
}

std::string HeadlessPlatform::shownRow(int row) const {
  return row >= 1 && row <= static_cast<int>(shownRows_.size()) ? shownRows_[row - 1] : std::string();
}

void HeadlessPlatform::bell() { bells_.push_back({now_}); }

void HeadlessPlatform::keysArrive() {
  while (!keys_.empty() && keys_.front().at <= now_) {
    const TimedKey& next = keys_.front();
    if (next.text) {
      buffer_.pushText(std::span(&next.key, 1));
    } else {
      if (next.sameMomentAsBefore && buffer_.room() == 0) return;
      buffer_.push(next.key);
    }
    keys_.pop_front();
  }
}

std::optional<Key> HeadlessPlatform::takeKey() {
  keysArrive();
  const std::optional<Key> key = buffer_.take();
  if (key) {
    idleSince_ = now_;
    stillWaits_ = 0;
  }
  return key;
}

void HeadlessPlatform::waitForActivity(Micros deadline) {
  ++waits_;
  if (scriptRunOut() && outOfKeys_) outOfKeys_();
  keysArrive();
  if (!buffer_.empty()) {
    // The console sleeps to the tick after one such wait; thousands in a row are a loop that spins.
    if (now_ != stillAt_) {
      stillAt_ = now_;
      stillWaits_ = 0;
    }
    if (++stillWaits_ > 10000) throw ClockStandsStill();
    return;
  }
  Micros next = deadline;
  if (!keys_.empty()) next = std::min(next, keys_.front().at);
  if (next == noDeadline) {
    // Only a key could end this wait and none is scripted: the player has gone
    // quiet. The script is asked once more at the end of the quiet, as it would
    // have been at each tick on the way.
    moveClockTo(std::max({now_, idleSince_, pen_.empty() ? now_ : pen_.back().at}) + idleLimit_ + 1);
    if (outOfKeys_) outOfKeys_();
    keysArrive();
    if (!buffer_.empty() || !keys_.empty()) return;
    next = now_;
  }
  if (next > now_) moveClockTo(next);
  if (scriptRunOut()) {
    const Micros idleFrom = std::max(idleSince_, lastPenEvent().value_or(idleSince_));
    if (now_ - idleFrom > idleLimit_) throw ScriptExhausted();
  }
}

void HeadlessPlatform::sleepUntil(Micros deadline) {
  // A deadline already past leaves the clock alone, so time does not run backwards.
  if (deadline > now_) moveClockTo(deadline);
}

// The tone player keeps up with the virtual clock; while the clock is hooked,
// the hook runs at every tick on the way, at the tick's own time.
void HeadlessPlatform::moveClockTo(Micros when) {
  while (clockHook_ != nullptr) {
    const Micros tick = nextTickAt(now_);
    // A tick falling exactly on the target still runs. The loop ends only because nextTickAt()
    // gives a time later than the one passed in.
    if (tick > when) break;
    now_ = tick;
    // The player is brought up first, so the hooked routine finds it where it stands at the tick.
    if (audio_) audio_->advanceTo(now_);
    clockHook_->tick();
  }
  now_ = when;
  if (audio_) audio_->advanceTo(now_);
}

std::unique_ptr<AudioOutput> HeadlessPlatform::openAudio(ToneSource& player) {
  return std::make_unique<HeadlessAudio>(*this, player);
}

void HeadlessPlatform::finish(int exitCode) {
  // Only noted for the test to read; nothing is stopped here.
  finished_ = true;
  exitCode_ = exitCode;
}

}  // namespace console::platform
