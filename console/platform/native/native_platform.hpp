// What a backend on a real machine takes from it: sound through the audio
// device (or silence with the same timing) and a thread for clock ticks.
#pragma once

#include <functional>
#include <memory>

#include "platform/platform.hpp"

namespace console::platform {

class NativePlatform : public Platform {
 public:
  std::unique_ptr<AudioOutput> openAudio(ToneSource& player) override;
  std::unique_ptr<ClockHook> hookClockTick(std::function<void()> onTick) override;
};

}  // namespace console::platform
