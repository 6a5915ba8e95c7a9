/*
 * Passes a real machine's requests for sound and clock ticks on to openSystemAudio and
 * startClockHookThread; the caller owns what comes back.
 */
#include "platform/native/native_platform.hpp"

#include "platform/native/audio_outputs.hpp"
#include "platform/native/clock_hook_thread.hpp"

namespace console::platform {

std::unique_ptr<AudioOutput> NativePlatform::openAudio(ToneSource& player) { return openSystemAudio(player); }

std::unique_ptr<ClockHook> NativePlatform::hookClockTick(std::function<void()> onTick) {
  return startClockHookThread(std::move(onTick));
}

}  // namespace console::platform
