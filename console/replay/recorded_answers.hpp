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
// was recorded (or past it, if it does not fit the recording).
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
  RecordedAnswers(const Replay& replay, Pacer* pacer) : replay_(replay), pacer_(pacer) {}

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
  // Whether every clock reading of the recording has been answered.
  bool allAnswered() const;
  // The reading answered last.
  Micros lastReading() const { return last_; }

 private:
  const Replay& replay_;
  Pacer* pacer_;
  std::size_t clockAt_ = 0;
  std::uint64_t clockUsed_ = 0;  // of the run at clockAt_
  Micros last_ = 0;
  std::size_t keyAt_ = 0;
  std::uint64_t emptyUsed_ = 0;
  std::size_t penAt_ = 0;
  std::uint64_t penUsed_ = 0;
  PenReading lastPen_;
};

}  // namespace console::platform::replay
