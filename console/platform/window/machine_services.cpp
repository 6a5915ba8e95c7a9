// What the window backend takes from the machine it runs on: sound through the
// audio device (or silence with the same timing) and a thread for clock ticks.
#include "platform/native/audio_outputs.hpp"
#include "platform/native/clock_hook_thread.hpp"
#include "platform/window/window_platform.hpp"

namespace console::platform::window {

std::unique_ptr<AudioOutput> WindowPlatform::openAudio(ToneSource& player) { return openSystemAudio(player); }

std::unique_ptr<ClockHook> WindowPlatform::hookClockTick(std::function<void()> onTick) {
  return startClockHookThread(std::move(onTick));
}

}  // namespace console::platform::window
