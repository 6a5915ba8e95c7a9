// The tone player on the headless backend's virtual clock: it advances when
// the clock does, wakes the clock when the sounding tone ends, and records
// every entry it plays.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/audio_output.hpp"
#include "platform/platform.hpp"

namespace console::platform {

class HeadlessPlatform;

class HeadlessAudio : public AudioOutput {
 public:
  HeadlessAudio(HeadlessPlatform& platform, ToneSource& player);
  ~HeadlessAudio() override;
  HeadlessAudio(const HeadlessAudio&) = delete;
  HeadlessAudio& operator=(const HeadlessAudio&) = delete;

  void started() override;
  // Exactly when the sounding tone ends: the virtual clock jumps there.
  Micros nextChangeAt(Micros now, const PlayerPoint& at) override;
  // When the sounding tone ends, while the player runs.
  std::optional<Micros> toneEndsAt() const;
  // Plays everything up to the given virtual time.
  void advanceTo(Micros now);

 private:
  Micros timeOf(std::int64_t runSample) const;

  HeadlessPlatform& platform_;
  ToneSource& player_;
  Micros origin_ = 0;        // when the player last started
  std::int64_t played_ = 0;  // samples since then
};

}  // namespace console::platform
