// The answers of a recording, one after another, for a program replayed on any
// backend: on the virtual clock (no waiting at all) or paced to the recording.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "replay/replay_file.hpp"
#include "replay/replay_platform.hpp"

namespace console::platform::replay {

// The recording has no more clock readings: the program has gone as far as it
// was recorded (or past it, if it does not fit the recording). Also thrown at
// a clock reading that shows the run has left its recording: past the
// replay's budget of answers, or a clock that stood still through sleeps
// (a machine's sleep ends at its deadline or later).
struct RecordingOver : RunStopped {};

// Keeps a replayed run to the recording's pace; see live_playback.hpp.
class Pacer {
 public:
  virtual ~Pacer() = default;
  // Waits until the moment the recording answered this reading.
  virtual void waitFor(Micros reading) = 0;
};

class RecordedAnswers : public Answers {
 public:
  RecordedAnswers(const Replay& replay, Pacer* pacer);

  Micros clock() override;
  std::optional<Key> key() override;
  PenReading pen() override;
  bool penTriggered() override;
  void wait(Micros until, bool forInput) override;
  void ended(int exitStatus, std::uint32_t check) override;

  // Called with each key as it is answered, before the program has it.
  std::function<void(const Key&)> onKey;
  // How the program ended, once it has.
  std::optional<int> exitStatus;
  std::uint32_t check = 0;
  // Whether every answer of the recording has been given, each where it was asked for.
  bool allAnswered() const { return !clockRun_ && !keyItem_ && !penItem_ && !skipped_; }
  // Why the run has left its recording, or none.
  const char* whyLeft() const { return whyLeft_; }
  std::uint64_t given() const { return given_; }

 private:
  void spend() { ++given_; }
  [[noreturn]] void leave(const char* why);

  const Replay& replay_;
  Pacer* pacer_;
  // Each stream's reader and the item it answers from now, what is left of it.
  ClockReader clockIn_;
  std::optional<ClockRun> clockRun_;
  KeyReader keysIn_;
  std::optional<KeyItem> keyItem_;
  PenReader penIn_;
  std::optional<PenItem> penItem_;
  bool skipped_ = false;
  std::uint64_t given_ = 0;
  std::optional<Micros> sleptUntil_;  // the deadline of the sleep just answered
  int shortSleeps_ = 0;               // in a row
  const char* whyLeft_ = nullptr;
  PenReading lastPen_;
};

}  // namespace console::platform::replay
