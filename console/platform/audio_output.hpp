// Where the console's tone player makes its sound: an audio device, a silent
// thread with the same timing, or the headless backend's virtual clock.
#pragma once

#include <cstdint>

#include "platform/platform.hpp"

namespace console::platform {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // The player was idle and has just been given a tone: its time starts now.
  virtual void started() = 0;
  // When a caller waiting on the player should look at it again, given what is
  // left of the sounding tone: about when it ends, but at least a millisecond
  // on, so that a wait never spins.
  virtual Micros nextChangeAt(Micros now, std::int64_t samplesLeft);
};

}  // namespace console::platform
