// What the terminal backend takes from the machine it runs on: sound through the
// audio device (or silence with the same timing) and a thread for clock ticks.
#include "platform/native/audio_outputs.hpp"
#include "platform/native/clock_hook_thread.hpp"
#include "platform/terminal/terminal_platform.hpp"

namespace console::platform::terminal {

std::unique_ptr<AudioOutput> TerminalPlatform::openAudio(ToneSource& player) { return openSystemAudio(player); }

std::unique_ptr<ClockHook> TerminalPlatform::hookClockTick(std::function<void()> onTick) {
  return startClockHookThread(std::move(onTick));
}

}  // namespace console::platform::terminal
