// A pointing device read as the light pen: the backend's input side notes where
// the button is held and each new press; the pen sampler reads it once a tick
// from its own thread.
#pragma once

#include <mutex>
#include <optional>

#include "platform/platform.hpp"

namespace console::platform {

class PenLatch {
 public:
  // Forget everything (the pen is switched on or off).
  void reset() {
    std::lock_guard lock(mutex_);
    now_ = {};
    press_.reset();
    readTriggered_ = false;
  }
  // Where the pen is now (triggered or not), and, on a new press, where it was made.
  void note(const PenReading& now, const std::optional<PenReading>& newPress = std::nullopt) {
    std::lock_guard lock(mutex_);
    now_ = now;
    if (newPress) press_ = newPress;
  }
  // Buttons come and go faster than the ticks the sampler reads at. A press made
  // since the last reading is handed out once, at its own place, even when
  // already released; if the last reading was triggered, the release in between
  // is handed out first, so that the sampler sees a new press.
  PenReading read() {
    std::lock_guard lock(mutex_);
    PenReading reading = now_;
    if (press_) {
      if (readTriggered_) {
        reading = PenReading{};
      } else {
        reading = *press_;
        press_.reset();
      }
    }
    readTriggered_ = reading.triggered;
    return reading;
  }
  // Triggered right now, leaving the sampler's reading alone.
  bool triggered() {
    std::lock_guard lock(mutex_);
    return now_.triggered;
  }

 private:
  std::mutex mutex_;
  PenReading now_;
  std::optional<PenReading> press_;  // a press not read yet, perhaps already released
  bool readTriggered_ = false;       // what the last reading said
};

}  // namespace console::platform
