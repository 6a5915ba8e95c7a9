#include "replay/recorded_answers.hpp"

namespace console::platform::replay {

Micros RecordedAnswers::clock() {
  if (clockAt_ == replay_.clock.size()) throw RecordingOver{};
  const ClockRun& run = replay_.clock[clockAt_];
  last_ = run.value;
  if (++clockUsed_ == run.count) {
    ++clockAt_;
    clockUsed_ = 0;
  }
  return last_;
}

bool RecordedAnswers::allAnswered() const { return clockAt_ == replay_.clock.size(); }

std::optional<Key> RecordedAnswers::key() {
  if (keyAt_ == replay_.keys.size()) return std::nullopt;
  const KeyItem& item = replay_.keys[keyAt_];
  if (emptyUsed_ < item.emptyPolls) {
    ++emptyUsed_;
    return std::nullopt;
  }
  ++keyAt_;
  emptyUsed_ = 0;
  if (item.key && onKey) onKey(*item.key);
  return item.key;
}

PenReading RecordedAnswers::pen() {
  while (penAt_ < replay_.pen.size() && replay_.pen[penAt_].kind != PenItem::Kind::reading) {
    ++penAt_;  // a penTriggered answer the program did not ask for here: it has left the recording
  }
  if (penAt_ == replay_.pen.size()) return lastPen_;
  const PenItem& item = replay_.pen[penAt_];
  lastPen_ = item.reading;
  if (++penUsed_ >= item.count) {
    ++penAt_;
    penUsed_ = 0;
  }
  return lastPen_;
}

bool RecordedAnswers::penTriggered() {
  if (penAt_ == replay_.pen.size() || replay_.pen[penAt_].kind != PenItem::Kind::triggered) {
    return lastPen_.triggered;
  }
  return replay_.pen[penAt_++].triggered;
}

void RecordedAnswers::wait(Micros, bool) {
  if (pacer_ == nullptr || clockAt_ == replay_.clock.size()) return;
  pacer_->waitFor(replay_.clock[clockAt_].value);
}

void RecordedAnswers::ended(int status, std::uint32_t value) {
  exitStatus = status;
  check = value;
}

}  // namespace console::platform::replay
