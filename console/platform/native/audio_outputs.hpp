// The two ways the system runs the tone player.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "platform/audio_output.hpp"
#include "platform/tone_source.hpp"

namespace console::platform {

// The device if there is one, silence with the same timing if not.
std::unique_ptr<AudioOutput> openSystemAudio(ToneSource& player);
// The player as the callback of an SDL audio device at 48 kHz; null if no device opens.
std::unique_ptr<AudioOutput> openSdlAudio(ToneSource& player);
// The player on a thread of its own with the same timing, making no sound. It
// keeps time by the steady clock, or by the clock given (for tests).
using SteadyClock = std::function<std::chrono::steady_clock::time_point()>;
std::unique_ptr<AudioOutput> openSilentAudio(ToneSource& player, SteadyClock clock = {});

}  // namespace console::platform
