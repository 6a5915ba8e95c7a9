// The light pen: the sample store the sampler writes on every clock tick, and
// the pen trap through which presses reach the program's handler.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "console/console.hpp"
#include "platform/platform.hpp"

namespace console {

// Written by the sampler (off the program's thread), read by the event check
// and penQuery. Each field is whole by itself; pressed and pollNeeded are taken
// with an exchange, so that a press arriving meanwhile is never lost.
struct PenSampleStore {
  std::atomic<bool> sampling{false};
  std::atomic<bool> down{false};
  std::atomic<bool> pressed{false};
  std::atomic<std::int16_t> pressX{0};
  std::atomic<std::uint8_t> pressY{0};
  std::atomic<std::uint8_t> pressRow{0};  // 1-based
  std::atomic<std::uint8_t> pressColumn{0};
  std::atomic<std::int16_t> lastX{0};
  std::atomic<std::uint8_t> lastY{0};
  std::atomic<std::uint8_t> lastRow{0};
  std::atomic<std::uint8_t> lastColumn{0};
  // A press was seen and the event check has not looked yet. The program's
  // thread sets it too when it queues an event, so that an idle check is this
  // one flag.
  std::atomic<bool> pollNeeded{false};
};

// Held: presses are remembered (pending) but not dispatched; so while the handler runs.
enum class PenTrapState { off, on, held };

struct PenTrap {
  PenTrapState state = PenTrapState::off;
  bool pending = false;
  bool queued = false;  // the one pen event waiting for dispatch
  PenHandler handler;
};

struct PenState {
  PenSampleStore store;
  PenTrap trap;
  // A press the event check took from the store, still to be told by query 0.
  bool pressForQuery = false;
  // Drives the sampler while sampling; declared after the store it writes.
  std::unique_ptr<platform::ClockHook> clockHook;
};

// One reading into the store: the latest position, and on a new press the press
// position and the two flags.
void takePenSample(PenSampleStore& store, const platform::PenReading& reading);

}  // namespace console
