// Where the console's tone player makes its sound: an audio device, a silent
// thread with the same timing, or the headless backend's virtual clock.
#pragma once

#include <cstdint>

#include "platform/platform.hpp"
#include "platform/tone_source.hpp"

namespace console::platform {

// Where the player stood: samples played since it last started (its run), and
// what is left of the sounding tone.
struct PlayerPoint {
  std::int64_t runSamples = 0;
  std::int64_t samplesLeft = 0;
  std::uint64_t run = 0;
  std::int64_t toneEnd() const { return runSamples + samplesLeft; }
};

// How long a wait for the player sleeps before looking again once the moment
// it was waiting for has come and the player has not yet got there.
inline constexpr Micros playerRecheck = 250;

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // The player was idle and has just been given a tone: its time starts now.
  virtual void started() = 0;
  // The player, already sounding, was given this tone to play after those it holds.
  virtual void queued(ToneEntry) {}
  // A caller is about to look at the player: one that keeps its own time
  // brings it up to this moment first.
  virtual void catchUp() {}
  // When a caller waiting on the player should look at it again, given where
  // the player stood when it looked: when the sounding tone ends (by default
  // about then, at least a millisecond on, so that a wait never spins).
  virtual Micros nextChangeAt(Micros now, const PlayerPoint& at);
};

}  // namespace console::platform
