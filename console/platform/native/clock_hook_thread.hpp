// The clock hook of a real machine: a thread timed by the steady clock.
#pragma once

#include <functional>
#include <memory>

#include "platform/platform.hpp"

namespace console::platform {

std::unique_ptr<ClockHook> startClockHookThread(std::function<void()> onTick);

}  // namespace console::platform
