// Where the console's tone player makes its sound: an audio device, a silent
// thread with the same timing, or the headless backend's virtual clock.
#pragma once

namespace console::platform {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // The player was idle and has just been given a tone: its time starts now.
  virtual void started() = 0;
};

}  // namespace console::platform
