#include "replay/recorded_answers.hpp"

namespace console::platform::replay {

RecordedAnswers::RecordedAnswers(const Replay& replay, Pacer* pacer)
    : replay_(replay),
      pacer_(pacer),
      clockIn_(replay.clock, replay.header.start),
      clockRun_(clockIn_.next()),
      keysIn_(replay.keys),
      keyItem_(keysIn_.next()),
      penIn_(replay.pen),
      penItem_(penIn_.next()) {}

namespace {
// A recording's sleeps end short only where its clock steps back (summer time
// ending, say), and the sleep after that one waits whole.
constexpr int shortSleepsInARow = 4;
}  // namespace

void RecordedAnswers::leave(const char* why) {
  whyLeft_ = why;
  throw RecordingOver{};
}

Micros RecordedAnswers::clock() {
  spend();
  if (whyLeft_) throw RecordingOver{};
  if (!clockRun_) throw RecordingOver{};
  if (given_ > replay_.budget) leave("it asked for more answers than its recording could hold");
  const Micros reading = clockRun_->value;
  if (sleptUntil_) {
    shortSleeps_ = reading < *sleptUntil_ ? shortSleeps_ + 1 : 0;
    sleptUntil_.reset();
    if (shortSleeps_ > shortSleepsInARow) leave("its clock stood still through its sleeps");
  }
  if (--clockRun_->count == 0) clockRun_ = clockIn_.next();
  return reading;
}

// Key polls and pen readings spend the budget too; past it, the clock reading
// the console takes within a few dozen polls ends the run.
std::optional<Key> RecordedAnswers::key() {
  spend();
  if (!keyItem_) return std::nullopt;
  if (keyItem_->emptyPolls > 0) {
    if (--keyItem_->emptyPolls == 0 && !keyItem_->key) keyItem_ = keysIn_.next();
    return std::nullopt;
  }
  const std::optional<Key> key = keyItem_->key;
  keyItem_ = keysIn_.next();
  if (key && onKey) onKey(*key);
  return key;
}

PenReading RecordedAnswers::pen() {
  spend();
  while (penItem_ && penItem_->kind != PenItem::Kind::reading) {
    skipped_ = true;  // a penTriggered answer the program did not ask for here: it has left the recording
    penItem_ = penIn_.next();
  }
  if (!penItem_) return lastPen_;
  lastPen_ = penItem_->reading;
  if (--penItem_->count == 0) penItem_ = penIn_.next();
  return lastPen_;
}

bool RecordedAnswers::penTriggered() {
  spend();
  if (!penItem_ || penItem_->kind != PenItem::Kind::triggered) return lastPen_.triggered;
  const bool triggered = penItem_->triggered;
  penItem_ = penIn_.next();
  return triggered;
}

void RecordedAnswers::wait(Micros until, bool forInput) {
  if (!forInput) sleptUntil_ = until;
  if (pacer_ == nullptr || !clockRun_) return;
  pacer_->waitFor(clockRun_->value);
}

void RecordedAnswers::ended(int status, std::uint32_t value) {
  exitStatus = status;
  check = value;
}

}  // namespace console::platform::replay
