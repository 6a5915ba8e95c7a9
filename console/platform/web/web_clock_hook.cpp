// Clock hooks for the web: no threads, so the hooked routine runs from the
// program's waits at every tick that has passed.
#include <algorithm>
#include <vector>

#include "platform/clock_ticks.hpp"
#include "platform/web/web_clock.hpp"
#include "platform/web/web_platform.hpp"

namespace console::platform::web {

namespace {

class WebClockHook;
std::vector<WebClockHook*>& hooks() {
  static std::vector<WebClockHook*> list;
  return list;
}

// The hooks run on the ticks of the time of day, the same ticks the console's
// waits end on, so that one wake-up serves both.
class WebClockHook : public ClockHook {
 public:
  explicit WebClockHook(std::function<void()> onTick) : onTick_(std::move(onTick)), next_(nextTickAt(localMicros())) {
    hooks().push_back(this);
  }
  ~WebClockHook() override { std::erase(hooks(), this); }
  WebClockHook(const WebClockHook&) = delete;
  WebClockHook& operator=(const WebClockHook&) = delete;

  Micros nextAt() const { return next_; }

  void runIfDue(Micros now) {
    if (now < next_) return;
    // A page that fell behind takes the ticks it missed as one.
    next_ = nextTickAt(now);
    onTick_();
  }

 private:
  std::function<void()> onTick_;
  Micros next_;
};

}  // namespace

Micros runClockHooks(Micros now) {
  Micros next = now + microsPerDay;
  // A copy: a routine may end its own hook.
  const std::vector<WebClockHook*> due = hooks();
  for (WebClockHook* hook : due) {
    if (std::find(hooks().begin(), hooks().end(), hook) == hooks().end()) continue;
    hook->runIfDue(now);
  }
  for (const WebClockHook* hook : hooks()) next = std::min(next, hook->nextAt());
  return next;
}

std::unique_ptr<ClockHook> WebPlatform::hookClockTick(std::function<void()> onTick) {
  return std::make_unique<WebClockHook>(std::move(onTick));
}

}  // namespace console::platform::web
