// The clock hook of a real machine: a thread that sleeps on the steady clock
// until each tick of 65536/1193180 s and calls the hooked routine there.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/native/clock_hook_thread.hpp"

namespace console::platform {

namespace {

using Clock = std::chrono::steady_clock;

// When tick n begins, counted from the hook's start; whole microseconds, so
// that the ticks do not drift however long the hook runs.
Clock::time_point tickTime(Clock::time_point start, std::int64_t n) {
  return start + std::chrono::microseconds(n * 65'536'000'000LL / 1'193'180);
}

class ClockHookThread : public ClockHook {
 public:
  explicit ClockHookThread(std::function<void()> onTick)
      : onTick_(std::move(onTick)), start_(Clock::now()), thread_([this] { run(); }) {}

  ~ClockHookThread() override {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    std::int64_t tick = 1;
    while (!stop_) {
      const Clock::time_point at = tickTime(start_, tick);
      if (wake_.wait_until(lock, at, [this] { return stop_; })) return;
      lock.unlock();
      onTick_();
      lock.lock();
      // A machine that fell behind takes the ticks it missed as one.
      const Clock::time_point now = Clock::now();
      ++tick;
      while (tickTime(start_, tick) <= now) ++tick;
    }
  }

  std::function<void()> onTick_;
  Clock::time_point start_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;  // last: starts when everything it uses is ready
};

}  // namespace

std::unique_ptr<ClockHook> startClockHookThread(std::function<void()> onTick) {
  return std::make_unique<ClockHookThread>(std::move(onTick));
}

}  // namespace console::platform
