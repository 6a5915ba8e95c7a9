/*
 * Packs clock, key and pen answers into byte streams and unpacks them again. Each writer counts a
 * run in memory and puts it into bytes only when something different arrives or close() is called,
 * so close() must come before the bytes are taken as complete. The readers share ItemCursor, whose
 * first error sticks and moves it to the end, so their loops stop by themselves. Both sides must
 * keep the same idea of the last reading, since a repeat item names only a count.
 */
#include "replay/answer_streams.hpp"

namespace console::platform::replay {

namespace {

// Folds the sign into bit 0, so that small steps either way make short varints: 0, -1, 1, -2
// become 0, 1, 2, 3.
std::uint64_t zigzag(std::int64_t v) {
  return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
std::int64_t unzigzag(std::uint64_t v) { return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1); }

}  // namespace

std::size_t varintInto(std::uint8_t* out, std::uint64_t v) {
  std::size_t n = 0;
  // Seven bits a byte, lowest first, the top bit set while more follow: 300 becomes 0xAC 0x02.
  while (v >= 0x80) {
    out[n++] = static_cast<std::uint8_t>(v | 0x80);
    v >>= 7;
  }
  out[n++] = static_cast<std::uint8_t>(v);
  return n;
}

void putVarint(Bytes& out, std::uint64_t v) {
  std::uint8_t buffer[maxVarint];
  out.insert(out.end(), buffer, buffer + varintInto(buffer, v));
}

// --- Writers ---

void ClockWriter::add(Micros answer) {
  // An opening reading equal to the start is still written as a new one, because ClockReader
  // refuses a stream that begins with a repeat.
  if (answer == last_ && !first_) {
    ++repeats_;
    return;
  }
  // The pending repeats belong to the reading before, so they go out first.
  close();
  // A step of 5000 microseconds is 5, zigzagged 10, written as 21.
  putVarint(bytes, zigzag((answer - last_) / clockQuantum) << 1 | 1);
  last_ = answer;
  first_ = false;
}

std::size_t ClockWriter::pendingInto(std::uint8_t* out) const {
  // The count is stored less one, as an empty run is not written at all: 3 repeats give 4.
  return repeats_ == 0 ? 0 : varintInto(out, (repeats_ - 1) << 1);
}

void ClockWriter::close() {
  std::uint8_t buffer[maxVarint];
  bytes.insert(bytes.end(), buffer, buffer + pendingInto(buffer));
  repeats_ = 0;
}

void KeyWriter::add(const std::optional<Key>& answer) {
  if (!answer) {
    ++empty_;
    return;
  }
  // The empty polls came before this key and must precede it in the stream.
  close();
  bytes.push_back(1);
  bytes.push_back(answer->character);
  bytes.push_back(answer->scan);
}

// Stored as it is, unlike the clock's count: 3 empty polls give 6.
std::size_t KeyWriter::pendingInto(std::uint8_t* out) const { return empty_ == 0 ? 0 : varintInto(out, empty_ << 1); }

void KeyWriter::close() {
  std::uint8_t buffer[maxVarint];
  bytes.insert(bytes.end(), buffer, buffer + pendingInto(buffer));
  empty_ = 0;
}

void PenWriter::addReading(const PenReading& answer) {
  // last_ starts as a default reading, as in PenReader, so even the first answer can be a repeat.
  if (answer == last_) {
    ++repeats_;
    return;
  }
  close();
  if (!answer.triggered) {
    bytes.push_back(1);
  } else {
    bytes.push_back(2);
    for (int v : {answer.x, answer.y, answer.row, answer.column}) putVarint(bytes, zigzag(v));
  }
  last_ = answer;
}

void PenWriter::addTriggered(bool answer) {
  // Ends the run but leaves last_ alone: an equal reading after this answer is still written as a
  // repeat.
  close();
  bytes.push_back(static_cast<std::uint8_t>(3 | (answer ? 4 : 0)));
}

std::size_t PenWriter::pendingInto(std::uint8_t* out) const {
  return repeats_ == 0 ? 0 : varintInto(out, (repeats_ - 1) << 2);
}

void PenWriter::close() {
  std::uint8_t buffer[maxVarint];
  bytes.insert(bytes.end(), buffer, buffer + pendingInto(buffer));
  repeats_ = 0;
}

// --- Readers ---

std::uint64_t ItemCursor::varint() {
  std::uint64_t v = 0;
  for (unsigned shift = 0; shift < 64; shift += 7) {
    if (at_ == in_.size()) return fail("an item is cut short");
    const std::uint8_t b = in_[at_++];
    // The tenth byte has room for bit 63 alone; more would be lost in the shift.
    if (shift == 63 && b > 1) return fail("a number is too large");
    v |= std::uint64_t{b & 0x7fu} << shift;
    if ((b & 0x80) == 0) return v;
  }
  return fail("a number is too long");
}

std::uint8_t ItemCursor::byte() {
  if (at_ == in_.size()) return static_cast<std::uint8_t>(fail("an item is cut short"));
  return in_[at_++];
}

// Keeps the first reason and returns 0, so callers may read several values before they look at
// error.
std::uint64_t ItemCursor::fail(const char* why) {
  if (!error) error = why;
  at_ = in_.size();
  return 0;
}

std::optional<ClockRun> ClockReader::next() {
  if (!in_.more()) return std::nullopt;
  const std::uint64_t v = in_.varint();
  // A failed varint() gives 0 and lands here too, but its own message stays.
  if ((v & 1) == 0) in_.fail("the clock repeats a reading before the first");
  if (in_.error) return std::nullopt;
  Micros step = 0;
  // The sum goes into value_, from which the next call's step counts; overflow is caught before
  // the range check.
  if (__builtin_mul_overflow(unzigzag(v >> 1), clockQuantum, &step) || __builtin_add_overflow(value_, step, &value_) ||
      !readingInRange(value_)) {
    in_.fail("a clock reading is out of range");
    return std::nullopt;
  }
  ClockRun run{value_, 1};
  while (in_.more()) {
    const std::size_t at = in_.at();
    const std::uint64_t w = in_.varint();
    if (in_.error) return std::nullopt;
    // An odd item starts the next reading, so it is handed back for the next call.
    if (w & 1) {
      in_.backTo(at);
      break;
    }
    if (__builtin_add_overflow(run.count, (w >> 1) + 1, &run.count)) {
      in_.fail("a clock run is too long");
      return std::nullopt;
    }
  }
  return run;
}

std::optional<KeyItem> KeyReader::next() {
  std::uint64_t empty = 0;
  while (in_.more()) {
    const std::uint64_t v = in_.varint();
    if (v == 1) {
      const std::uint8_t character = in_.byte();
      const std::uint8_t scan = in_.byte();
      if (in_.error) return std::nullopt;
      return KeyItem{empty, Key{character, scan}};
    }
    if (v & 1) in_.fail("a key item of an unknown kind");
    // Several runs in a row add up to one count.
    if (__builtin_add_overflow(empty, v >> 1, &empty)) in_.fail("a run of polls is too long");
    if (in_.error) return std::nullopt;
  }
  // Polls left over at the end make a last item without a key.
  if (empty == 0) return std::nullopt;
  return KeyItem{empty, std::nullopt};
}

void PenReader::takeRepeats(std::uint64_t& count) {
  while (in_.more()) {
    const std::size_t at = in_.at();
    const std::uint64_t w = in_.varint();
    if (in_.error) return;
    if ((w & 3) != 0) {
      in_.backTo(at);
      return;
    }
    if (__builtin_add_overflow(count, (w >> 2) + 1, &count)) in_.fail("a pen run is too long");
  }
}

std::optional<PenItem> PenReader::next() {
  if (!in_.more()) return std::nullopt;
  const std::uint64_t v = in_.varint();
  if (in_.error) return std::nullopt;
  // Starts as the last reading given once; the cases change what differs.
  PenItem item{PenItem::Kind::reading, last_, 1, false};
  switch (v & 3) {
    case 0:
      item.count = (v >> 2) + 1;  // the reading before again, after a penTriggered answer or at the start
      break;
    case 1:
      if (v != 1) in_.fail("a pen item of an unknown kind");
      item.reading = PenReading{};
      break;
    case 2: {
      if (v != 2) in_.fail("a pen item of an unknown kind");
      std::int64_t field[4];
      for (std::int64_t& f : field) f = unzigzag(in_.varint());
      if (in_.error) return std::nullopt;
      // Checked in 64 bits, before the casts to int could change a value.
      const bool inRange = field[0] >= -32768 && field[0] <= 32767 && field[1] >= -32768 && field[1] <= 32767 &&
                           field[2] >= 0 && field[2] <= 255 && field[3] >= 0 && field[3] <= 255;
      if (!inRange) {
        in_.fail("a pen reading is out of range");
        return std::nullopt;
      }
      item.reading = PenReading{true, static_cast<int>(field[0]), static_cast<int>(field[1]),
                                static_cast<int>(field[2]), static_cast<int>(field[3])};
      break;
    }
    case 3:
      if (v > 7) in_.fail("a pen item of an unknown kind");
      if (in_.error) return std::nullopt;
      // Returns without touching last_, so a repeat item after it still means the reading before.
      return PenItem{PenItem::Kind::triggered, {}, 0, (v & 4) != 0};
  }
  if (in_.error) return std::nullopt;
  last_ = item.reading;
  takeRepeats(item.count);
  if (in_.error) return std::nullopt;
  return item;
}

}  // namespace console::platform::replay
