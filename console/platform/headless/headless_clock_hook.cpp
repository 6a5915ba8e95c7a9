/*
 * Hands each virtual tick to a worker thread and holds the caller until the routine returns.
 * tick() raises given_ and waits; run() calls the routine unlocked and raises done_ to match.
 */
#include "platform/headless/headless_clock_hook.hpp"

#include "platform/headless/headless_platform.hpp"

namespace console::platform {

HeadlessClockHook::HeadlessClockHook(HeadlessPlatform& platform, std::function<void()> onTick)
    : platform_(platform), onTick_(std::move(onTick)), thread_([this] { run(); }) {
  platform_.attachClockHook(this);
}

HeadlessClockHook::~HeadlessClockHook() {
  // Detached first, so that the clock gives no tick to a thread that is ending.
  platform_.attachClockHook(nullptr);
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void HeadlessClockHook::tick() {
  std::unique_lock lock(mutex_);
  ++given_;
  wake_.notify_all();
  wake_.wait(lock, [this] { return done_ == given_; });
}

void HeadlessClockHook::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || done_ < given_; });
    // Looked at before stop_, so a tick already given is still run.
    if (done_ < given_) {
      lock.unlock();
      onTick_();
      lock.lock();
      ++done_;
      wake_.notify_all();
      continue;
    }
    return;
  }
}

}  // namespace console::platform
