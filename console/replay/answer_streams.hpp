// The three streams of a replay: what the platform answered to the program's
// clock readings, key polls and pen readings, in the order it answered them.
// Writers pack runs of equal answers; readers unpack them one answer at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/platform.hpp"

namespace console::platform::replay {

using Bytes = std::vector<std::uint8_t>;

// Clock answers are whole milliseconds (the reading rounded up), from 0 to
// 2^53 microseconds (the local time of any year to 2255): past that, the sums
// the console and the pacer make with them could overflow.
inline constexpr Micros clockQuantum = 1000;
inline constexpr Micros latestReading = Micros{1} << 53;
constexpr bool readingInRange(Micros reading) { return reading >= 0 && reading <= latestReading; }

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

// The streams as read back: checked whole before the program starts, then
// unpacked one item at a time as the program is answered, so that a reader
// holds no more than the stream's own bytes.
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
  PenReading reading;   // kind reading
  std::uint64_t count;  // kind reading: answered this many times
  bool triggered;       // kind triggered
};

// The varints of one stream; a damaged item sets error and reads as the end.
class ItemCursor {
 public:
  explicit ItemCursor(std::span<const std::uint8_t> in) : in_(in) {}
  bool more() const { return at_ < in_.size() && !error; }
  std::uint64_t varint();
  std::uint8_t byte();
  std::uint64_t fail(const char* why);
  std::size_t at() const { return at_; }
  void backTo(std::size_t at) { at_ = at; }
  const char* error = nullptr;

 private:
  std::span<const std::uint8_t> in_;
  std::size_t at_ = 0;
};

// Each next() gives the stream's next item, equal answers that follow one
// another taken together; none at the end of the stream or at a damaged item.
class ClockReader {
 public:
  ClockReader(std::span<const std::uint8_t> in, Micros start) : in_(in), value_(start) {}
  std::optional<ClockRun> next();
  const char* error() const { return in_.error; }

 private:
  ItemCursor in_;
  Micros value_;
};

class KeyReader {
 public:
  explicit KeyReader(std::span<const std::uint8_t> in) : in_(in) {}
  std::optional<KeyItem> next();
  const char* error() const { return in_.error; }

 private:
  ItemCursor in_;
};

class PenReader {
 public:
  explicit PenReader(std::span<const std::uint8_t> in) : in_(in) {}
  std::optional<PenItem> next();
  const char* error() const { return in_.error; }

 private:
  // Adds the repeats that follow to count.
  void takeRepeats(std::uint64_t& count);
  ItemCursor in_;
  PenReading last_;
};

}  // namespace console::platform::replay
