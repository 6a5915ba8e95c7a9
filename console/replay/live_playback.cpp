#include "replay/live_playback.hpp"

#include <algorithm>

namespace console::platform::replay {

namespace {
constexpr double fastest = 16.0;
constexpr double slowest = 1.0 / 8.0;
// While paused, how often the keys are looked at (a key ends the wait at once).
constexpr Micros pausedWait = 500'000;
}  // namespace

LivePacer::LivePacer(Platform& machine, Micros recordedStart)
    : machine_(machine), recordedBase_(recordedStart), realBase_(machine.now()), reached_(recordedStart) {}

// Where the playback stands on the recording's clock now, at most at the reading waited for.
void LivePacer::rebase(Micros waitedFor) {
  const Micros now = machine_.now();
  if (!paused_) {
    const Micros at = recordedBase_ + static_cast<Micros>(static_cast<double>(now - realBase_) * speed_);
    recordedBase_ = std::max(reached_, std::min(at, waitedFor));
  }
  realBase_ = now;
}

void LivePacer::takeControlKeys(Micros waitedFor) {
  while (const std::optional<Key> key = machine_.takeKey()) {
    switch (key->character) {
      case ' ':
        rebase(waitedFor);
        paused_ = !paused_;
        break;
      case '+':
      case '=':
        rebase(waitedFor);
        speed_ = std::min(fastest, speed_ * 2);
        break;
      case '-':
        rebase(waitedFor);
        speed_ = std::max(slowest, speed_ / 2);
        break;
      case 27: throw PlaybackStopped{};
      default: break;  // the replay's own keys are the ones the program gets
    }
  }
}

void LivePacer::waitFor(Micros reading) {
  for (;;) {
    takeControlKeys(reading);
    if (paused_) {
      machine_.waitForActivity(machine_.now() + pausedWait);
      continue;
    }
    const Micros target = realBase_ + static_cast<Micros>(static_cast<double>(reading - recordedBase_) / speed_);
    if (machine_.now() >= target) break;
    machine_.waitForActivity(target);
  }
  reached_ = std::max(reached_, reading);
}

}  // namespace console::platform::replay
