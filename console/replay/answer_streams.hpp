// The three streams of a replay: what the platform answered to the program's
// clock readings, key polls and pen readings, in the order it answered them.
// Writers pack runs of equal answers; readers unpack them one answer at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace console::platform::replay {

using Bytes = std::vector<std::uint8_t>;

// Clock answers are whole milliseconds (the reading rounded up).
inline constexpr Micros clockQuantum = 1000;

void putVarint(Bytes& out, std::uint64_t v);

// Puts v into out (at most maxVarint bytes), returns how many; allocates nothing.
inline constexpr std::size_t maxVarint = 10;
std::size_t varintInto(std::uint8_t* out, std::uint64_t v);

// Each stream's items are a varint whose low bits say what follows.
//   clock: bit 0 = 1: a new reading, (v >> 1) the zigzagged change in ms;
//          bit 0 = 0: the last reading again, (v >> 1) + 1 times.
//   keys:  bit 0 = 0: (v >> 1) polls found no key; v = 1: a key, its character and scan bytes follow.
//   pen:   v & 3 = 0: the last reading again, (v >> 2) + 1 times; 1: a reading not triggered;
//          2: a triggered reading, varints x, y, row, column follow; 3: penTriggered answered (v >> 2) & 1.
class ClockWriter {
 public:
  explicit ClockWriter(Micros start) : last_(start) {}
  void add(Micros answer);
  // The bytes of the run not yet written, without ending it (safe in a signal handler).
  std::size_t pendingInto(std::uint8_t* out) const;
  // Writes that run into bytes: the next answer starts a new one.
  void close();
  Bytes bytes;

 private:
  Micros last_;
  bool first_ = true;  // the first reading is always written out, so a reader has one to repeat
  std::uint64_t repeats_ = 0;
};

class KeyWriter {
 public:
  void add(const std::optional<Key>& answer);
  std::size_t pendingInto(std::uint8_t* out) const;
  void close();
  Bytes bytes;

 private:
  std::uint64_t empty_ = 0;  // polls that found nothing, not yet written
};

class PenWriter {
 public:
  void addReading(const PenReading& answer);
  void addTriggered(bool answer);
  std::size_t pendingInto(std::uint8_t* out) const;
  void close();
  Bytes bytes;

 private:
  PenReading last_;
  std::uint64_t repeats_ = 0;  // readings equal to the last, not yet written
};

// The streams as read back, checked whole before the program starts.
struct ClockRun {
  Micros value;
  std::uint64_t count;
};
struct KeyItem {
  std::uint64_t emptyPolls;  // before the key
  std::optional<Key> key;    // none for the last, trailing polls
};
struct PenItem {
  enum class Kind : std::uint8_t { reading, triggered } kind;
  PenReading reading;    // kind reading
  std::uint64_t count;   // kind reading: answered this many times
  bool triggered;        // kind triggered
};

// Each returns the error that makes the stream unreadable, or nothing.
std::optional<std::string> decodeClock(std::span<const std::uint8_t> in, Micros start, std::vector<ClockRun>& out);
std::optional<std::string> decodeKeys(std::span<const std::uint8_t> in, std::vector<KeyItem>& out);
std::optional<std::string> decodePen(std::span<const std::uint8_t> in, std::vector<PenItem>& out);

}  // namespace console::platform::replay
