// The console's tone player kept to the answered clock, so that a wait for room
// in the queue or for silence ends at the same answer on every run; the tones it
// is given are copied, as it is given them, to a second player that the
// backend's own output sounds, which so keeps the sound's own timing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/audio_output.hpp"
#include "tone_queue.hpp"

namespace console::platform::replay {

class ReplayPlatform;

class ReplayAudio : public AudioOutput {
 public:
  // soundOn: the platform whose output sounds the copy, or none for silence.
  ReplayAudio(ReplayPlatform& layer, ToneSource& player, Platform* soundOn);
  ~ReplayAudio() override;
  ReplayAudio(const ReplayAudio&) = delete;
  ReplayAudio& operator=(const ReplayAudio&) = delete;

  void started() override;
  void queued(ToneEntry entry) override;
  void catchUp() override;
  Micros nextChangeAt(Micros now, const PlayerPoint& at) override;
  // When the sounding tone ends, while the player runs (rounded up, so that the
  // player has ended it when the clock gets there).
  std::optional<Micros> toneEndsAt() const;
  // Plays everything up to the given answered time.
  void advanceTo(Micros now);
  // The program has ended: the copy falls silent too.
  void silence();

 private:
  void copy(ToneEntry entry);
  void noticeSilencing();

  ReplayPlatform& layer_;
  ToneSource& player_;
  Platform* soundOn_;
  TonePlayer copy_;
  std::unique_ptr<AudioOutput> copyOutput_;
  Micros origin_ = 0;        // when the player last started
  std::int64_t played_ = 0;  // samples since then
  bool running_ = false;     // as the player stood after the last advance
};

}  // namespace console::platform::replay
