// The layer between the console and a backend that makes a run replayable.
// Everything a program does follows from what its platform answers: clock
// readings, keys (at the poll they were taken), pen readings. This platform
// takes those answers from an Answers source (the machine, recording them, or a
// recording) and keeps everything else that could depend on threads to the
// answered clock: the clock hook runs on the program's thread when an answer
// passes a tick, and the tone player keeps time by the answered clock (the
// real sound comes from a copy of it on the backend's own output). So a run
// decided by the same answers takes the same path on any backend.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace console::platform::replay {

class ReplayAudio;

class Answers {
 public:
  virtual ~Answers() = default;
  virtual Micros clock() = 0;
  virtual std::optional<Key> key() = 0;
  virtual PenReading pen() = 0;
  virtual bool penTriggered() = 0;
  // Waits until the given answered time, or for input too when forInput.
  virtual void wait(Micros until, bool forInput) = 0;
  // A screen was shown, with this check value.
  virtual void shown(std::uint32_t) {}
  // The program has ended with this exit status; check is its last screen's.
  virtual void ended(int exitStatus, std::uint32_t check) = 0;
};

class ReplayPlatform : public Platform {
 public:
  // inner shows the screen and sounds the tones (soundOnInner); the answers
  // come from the given source. keepRows keeps the last screen's text.
  ReplayPlatform(std::unique_ptr<Platform> inner, std::unique_ptr<Answers> answers, bool soundOnInner, bool keepRows);
  ~ReplayPlatform() override;

  Platform& inner() { return *inner_; }
  Answers& answers() { return *answers_; }
  // The last answered clock reading.
  Micros answered() const { return answered_; }
  // The last screen shown: its check value and (with keepRows) its rows as UTF-8.
  std::uint32_t shownCheck() const { return check_; }
  const std::vector<std::string>& shownRows() const { return rows_; }

  void present(const DisplayFrame& frame) override;
  void bell() override { inner_->bell(); }
  std::optional<Key> takeKey() override { return answers_->key(); }
  void setLockKeys(std::uint8_t shiftState) override { inner_->setLockKeys(shiftState); }
  Micros now() override;
  void waitForActivity(Micros deadline) override { wait(deadline, true); }
  void sleepUntil(Micros deadline) override { wait(deadline, false); }
  void finish(int exitCode) override;
  std::unique_ptr<AudioOutput> openAudio(ToneSource& player) override;
  void trackPen(bool on) override { inner_->trackPen(on); }
  PenReading readPen() override { return answers_->pen(); }
  bool penTriggered() override { return answers_->penTriggered(); }
  std::unique_ptr<ClockHook> hookClockTick(std::function<void()> onTick) override;

  // For the audio and the clock hook.
  void attachAudio(ReplayAudio* audio) { audio_ = audio; }
  void unhookClock() { onTick_ = nullptr; }

 private:
  void wait(Micros deadline, bool forInput);

  std::unique_ptr<Platform> inner_;
  std::unique_ptr<Answers> answers_;
  bool soundOnInner_;
  bool keepRows_;
  Micros answered_ = 0;
  std::function<void()> onTick_;
  Micros nextTick_ = 0;
  ReplayAudio* audio_ = nullptr;
  std::uint32_t check_ = 0;
  std::vector<std::string> rows_;
  // What the check and the rows were made of, to know the same screen again
  // without making them again (a replay presents at every idle poll).
  std::vector<std::uint8_t> shownBytes_;
};

}  // namespace console::platform::replay
