// The clock hook on the headless backend's virtual clock: the hooked routine
// runs on a thread of its own, but only when the virtual clock passes a tick,
// and the clock waits for it there. Runs are thus threaded and deterministic.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/platform.hpp"

namespace console::platform {

class HeadlessPlatform;

class HeadlessClockHook : public ClockHook {
 public:
  HeadlessClockHook(HeadlessPlatform& platform, std::function<void()> onTick);
  ~HeadlessClockHook() override;
  HeadlessClockHook(const HeadlessClockHook&) = delete;
  HeadlessClockHook& operator=(const HeadlessClockHook&) = delete;

  // One tick: the routine runs on the hook's thread; returns when it has ended.
  void tick();

 private:
  void run();

  HeadlessPlatform& platform_;
  std::function<void()> onTick_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::uint64_t given_ = 0;  // ticks handed to the thread
  std::uint64_t done_ = 0;   // ticks it has run
  bool stop_ = false;
  std::thread thread_;  // last: starts when everything it uses is ready
};

}  // namespace console::platform
