// A replay played back at the pace it was recorded, on a terminal or a window:
// Space pauses and goes on, + and - double and halve the speed, Esc stops.
#pragma once

#include "replay/recorded_answers.hpp"

namespace console::platform::replay {

// Esc during a playback.
struct PlaybackStopped : RunStopped {};

class LivePacer : public Pacer {
 public:
  // machine: the backend the replay is shown on, whose clock and keys the pacer uses.
  LivePacer(Platform& machine, Micros recordedStart);
  void waitFor(Micros reading) override;
  double speed() const { return speed_; }

 private:
  void takeControlKeys(Micros waitedFor);
  void rebase(Micros waitedFor);

  Platform& machine_;
  // The moment on the recording's clock that realBase_ on the machine's stands for.
  Micros recordedBase_;
  Micros realBase_;
  Micros reached_;  // the last reading waited for
  double speed_ = 1.0;
  bool paused_ = false;
};

}  // namespace console::platform::replay
