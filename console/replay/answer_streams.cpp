#include "replay/answer_streams.hpp"

namespace console::platform::replay {

namespace {

std::uint64_t zigzag(std::int64_t v) {
  return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
std::int64_t unzigzag(std::uint64_t v) {
  return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

// Reads items from one stream; a damaged one sets the error and reads as ended.
class Cursor {
 public:
  explicit Cursor(std::span<const std::uint8_t> in) : in_(in) {}
  bool more() const { return at_ < in_.size() && !error; }
  std::uint64_t varint() {
    std::uint64_t v = 0;
    for (unsigned shift = 0; shift < 64; shift += 7) {
      if (at_ == in_.size()) return fail("an item is cut short");
      const std::uint8_t b = in_[at_++];
      if (shift == 63 && b > 1) return fail("a number is too large");
      v |= std::uint64_t{b & 0x7fu} << shift;
      if ((b & 0x80) == 0) return v;
    }
    return fail("a number is too long");
  }
  std::uint8_t byte() {
    if (at_ == in_.size()) return static_cast<std::uint8_t>(fail("an item is cut short"));
    return in_[at_++];
  }
  std::uint64_t fail(const char* why) {
    if (!error) error = why;
    at_ = in_.size();
    return 0;
  }
  std::optional<std::string> error;

 private:
  std::span<const std::uint8_t> in_;
  std::size_t at_ = 0;
};

}  // namespace

std::size_t varintInto(std::uint8_t* out, std::uint64_t v) {
  std::size_t n = 0;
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
  if (answer == last_ && !first_) {
    ++repeats_;
    return;
  }
  close();
  putVarint(bytes, zigzag((answer - last_) / clockQuantum) << 1 | 1);
  last_ = answer;
  first_ = false;
}

std::size_t ClockWriter::pendingInto(std::uint8_t* out) const {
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
  close();
  bytes.push_back(1);
  bytes.push_back(answer->character);
  bytes.push_back(answer->scan);
}

std::size_t KeyWriter::pendingInto(std::uint8_t* out) const {
  return empty_ == 0 ? 0 : varintInto(out, empty_ << 1);
}

void KeyWriter::close() {
  std::uint8_t buffer[maxVarint];
  bytes.insert(bytes.end(), buffer, buffer + pendingInto(buffer));
  empty_ = 0;
}

void PenWriter::addReading(const PenReading& answer) {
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

std::optional<std::string> decodeClock(std::span<const std::uint8_t> in, Micros start, std::vector<ClockRun>& out) {
  Cursor c(in);
  Micros value = start;
  while (c.more()) {
    const std::uint64_t v = c.varint();
    if (c.error) break;
    if (v & 1) {
      const std::int64_t change = unzigzag(v >> 1);
      Micros step = 0;
      if (__builtin_mul_overflow(change, clockQuantum, &step) || __builtin_add_overflow(value, step, &value)) {
        c.fail("a clock reading is out of range");
        break;
      }
      out.push_back({value, 1});
    } else {
      if (out.empty()) {
        c.fail("the clock repeats a reading before the first");
        break;
      }
      const std::uint64_t more = (v >> 1) + 1;
      if (__builtin_add_overflow(out.back().count, more, &out.back().count)) c.fail("a clock run is too long");
    }
  }
  return c.error;
}

std::optional<std::string> decodeKeys(std::span<const std::uint8_t> in, std::vector<KeyItem>& out) {
  Cursor c(in);
  std::uint64_t empty = 0;
  while (c.more()) {
    const std::uint64_t v = c.varint();
    if (c.error) break;
    if (v == 1) {
      const std::uint8_t character = c.byte();
      const std::uint8_t scan = c.byte();
      if (c.error) break;
      out.push_back({empty, Key{character, scan}});
      empty = 0;
    } else if ((v & 1) == 0) {
      if (__builtin_add_overflow(empty, v >> 1, &empty)) c.fail("a run of polls is too long");
    } else {
      c.fail("a key item of an unknown kind");
    }
  }
  if (!c.error && empty > 0) out.push_back({empty, std::nullopt});
  return c.error;
}

std::optional<std::string> decodePen(std::span<const std::uint8_t> in, std::vector<PenItem>& out) {
  Cursor c(in);
  PenReading last;
  std::uint64_t* lastCount = nullptr;
  auto reading = [&](const PenReading& r) {
    out.push_back({PenItem::Kind::reading, r, 1, false});
    last = r;
  };
  while (c.more()) {
    const std::uint64_t v = c.varint();
    if (c.error) break;
    lastCount = !out.empty() && out.back().kind == PenItem::Kind::reading ? &out.back().count : nullptr;
    switch (v & 3) {
      case 0:
        if (lastCount) {
          if (__builtin_add_overflow(*lastCount, (v >> 2) + 1, lastCount)) c.fail("a pen run is too long");
        } else {
          out.push_back({PenItem::Kind::reading, last, (v >> 2) + 1, false});
        }
        break;
      case 1:
        if (v != 1) c.fail("a pen item of an unknown kind");
        reading(PenReading{});
        break;
      case 2: {
        if (v != 2) c.fail("a pen item of an unknown kind");
        std::int64_t field[4];
        for (std::int64_t& f : field) f = unzigzag(c.varint());
        if (c.error) break;
        const bool inRange = field[0] >= -32768 && field[0] <= 32767 && field[1] >= -32768 && field[1] <= 32767 &&
                             field[2] >= 0 && field[2] <= 255 && field[3] >= 0 && field[3] <= 255;
        if (!inRange) {
          c.fail("a pen reading is out of range");
          break;
        }
        reading(PenReading{true, static_cast<int>(field[0]), static_cast<int>(field[1]),
                           static_cast<int>(field[2]), static_cast<int>(field[3])});
        break;
      }
      case 3:
        if (v > 7) c.fail("a pen item of an unknown kind");
        out.push_back({PenItem::Kind::triggered, {}, 0, (v & 4) != 0});
        break;
    }
  }
  return c.error;
}

}  // namespace console::platform::replay
