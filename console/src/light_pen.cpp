// The light pen: sampling on every clock tick, the pen trap, the event check
// that dispatches presses to the program's handler, and the pen queries.
#include <utility>

#include "console_state.hpp"

namespace console {

namespace {

constexpr auto relaxed = std::memory_order_relaxed;

void sampleNow(ConsoleState& s) { takePenSample(s.pen.store, s.platform->readPen()); }

void stopSampling(ConsoleState& s) {
  PenSampleStore& store = s.pen.store;
  if (!store.sampling.load(relaxed)) return;
  s.pen.clockHook.reset();  // waits for a sample under way
  sampleNow(s);             // the last one, on the program's thread
  store.sampling.store(false, relaxed);
  s.platform->trackPen(false);
}

// The event goes on the dispatch queue; the next check looks at it.
void queuePenEvent(ConsoleState& s) {
  s.pen.trap.queued = true;
  s.pen.store.pollNeeded.store(true, std::memory_order_release);
}

}  // namespace

void takePenSample(PenSampleStore& store, const platform::PenReading& reading) {
  if (!reading.triggered) {
    store.down.store(false, relaxed);
    return;
  }
  const auto x = static_cast<std::int16_t>(reading.x);
  const auto y = static_cast<std::uint8_t>(reading.y);
  const auto row = static_cast<std::uint8_t>(reading.row + 1);
  const auto column = static_cast<std::uint8_t>(reading.column + 1);
  store.lastX.store(x, relaxed);
  store.lastY.store(y, relaxed);
  store.lastRow.store(row, relaxed);
  store.lastColumn.store(column, relaxed);
  if (!store.down.load(relaxed)) {
    store.pressX.store(x, relaxed);
    store.pressY.store(y, relaxed);
    store.pressRow.store(row, relaxed);
    store.pressColumn.store(column, relaxed);
    // Release: whoever takes the flags sees the positions of this press.
    store.pressed.store(true, std::memory_order_release);
    store.pollNeeded.store(true, std::memory_order_release);
  }
  store.down.store(true, relaxed);
}

void Console::penOn() {
  noteWork(*s_);
  ConsoleState& s = *s_;
  PenState& pen = s.pen;
  if (pen.trap.state == PenTrapState::off && !pen.store.sampling.load(relaxed)) {
    s.platform->trackPen(true);
    pen.store.sampling.store(true, relaxed);
    sampleNow(s);
    pen.clockHook = s.platform->hookClockTick([&s] { sampleNow(s); });
  }
  pen.trap.state = PenTrapState::on;
  if (pen.trap.pending && pen.trap.handler) queuePenEvent(s);
}

void Console::penOff() {
  noteWork(*s_);
  ConsoleState& s = *s_;
  PenState& pen = s.pen;
  stopSampling(s);
  pen.store.pressed.store(false, relaxed);
  pen.store.pollNeeded.store(false, relaxed);
  pen.pressForQuery = false;
  pen.trap.state = PenTrapState::off;
  pen.trap.pending = false;
  pen.trap.queued = false;
}

void Console::setPenHandler(PenHandler handler) {
  noteWork(*s_);
  ConsoleState& s = *s_;
  s.pen.trap.handler = std::move(handler);
  // With no handler a touch stays pending, not queued, until one is set.
  if (!s.pen.trap.handler) s.pen.trap.queued = false;
  if (s.pen.trap.state == PenTrapState::on && s.pen.trap.pending && s.pen.trap.handler) queuePenEvent(s);
}

std::optional<ResumePoint> Console::checkEvents() {
  ConsoleState& s = *s_;
  PenState& pen = s.pen;
  PenTrap& trap = pen.trap;
  if (!pen.store.pollNeeded.load(relaxed)) [[likely]] {
    pollFoundNothing(s, PollSees::time);
    return std::nullopt;
  }
  pollFoundSomething(s);
  if (pen.store.pollNeeded.exchange(false, std::memory_order_acquire) &&
      pen.store.pressed.exchange(false, std::memory_order_acquire)) {
    pen.pressForQuery = true;
    if (trap.state != PenTrapState::off) {
      trap.pending = true;
      if (trap.state == PenTrapState::on && trap.handler) trap.queued = true;
    }
  }
  if (!trap.queued || s.ending) return std::nullopt;

  trap.queued = false;
  trap.pending = false;
  trap.state = PenTrapState::held;
  // A copy: the handler may register another one while it runs.
  const PenHandler handler = trap.handler;
  const std::optional<ResumePoint> resume = handler();
  if (trap.state == PenTrapState::held) trap.state = PenTrapState::on;
  // A press seen while the handler ran waits for the next check, not this one.
  if (trap.state == PenTrapState::on && trap.pending && trap.handler) queuePenEvent(s);
  return resume;
}

std::int16_t Console::penQuery(int n) {
  ConsoleState& s = *s_;
  PenSampleStore& store = s.pen.store;
  switch (n) {
    case 0: {
      const bool seen = store.pressed.exchange(false, std::memory_order_acquire) || s.pen.pressForQuery;
      s.pen.pressForQuery = false;
      return seen ? -1 : 0;
    }
    case 1: return store.pressX.load(relaxed);
    case 2: return store.pressY.load(relaxed);
    case 3: return s.platform->penTriggered() ? -1 : 0;
    case 4: return store.lastX.load(relaxed);
    case 5: return store.lastY.load(relaxed);
    case 6: return store.pressRow.load(relaxed);
    case 7: return store.pressColumn.load(relaxed);
    case 8: return store.lastRow.load(relaxed);
    case 9: return store.lastColumn.load(relaxed);
    default:
      // Like every console operation given a number out of its range.
      console::fatalError(s, 5, "penQuery");
  }
}

void releasePen(ConsoleState& s) {
  stopSampling(s);
  s.pen.trap.state = PenTrapState::off;
}

}  // namespace console
