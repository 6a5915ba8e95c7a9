// Fuzz target for the terminal's key decoder: any bytes, read in any split,
// with mouse reports between them. A report never gives a key and is always
// read as the pen's state; the keys are those of the same bytes without the
// reports.
//
// The input: byte 0 chooses where reads split; then bytes, where 0xFF and the
// four bytes after it make a mouse report (SGR or X10; press, drag or release;
// a column and a row) put between what came before and what comes after.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/terminal/key_decoder.hpp"

namespace {

using console::platform::Key;
using console::platform::Micros;
using console::platform::terminal::KeyDecoder;
using console::platform::terminal::MouseReport;

void check(bool condition) {
  if (!condition) std::abort();
}

struct Report {
  std::string bytes;
  MouseReport expected;
};

Report makeReport(std::uint8_t kind, std::uint8_t a, std::uint8_t b) {
  const int action = kind % 3;  // press, drag with the button held, release
  const int column = 1 + a % 223;
  const int row = 1 + b % 223;
  Report r;
  r.expected = MouseReport{row, column, action != 2};
  if (kind & 0x80) {
    const int button = action == 0 ? 0 : action == 1 ? 32 : 3;
    r.bytes = std::string("\x1b[M") + static_cast<char>(32 + button) + static_cast<char>(32 + column) +
              static_cast<char>(32 + row);
  } else {
    const int button = action == 1 ? 32 : 0;
    r.bytes = "\x1b[<" + std::to_string(button) + ";" + std::to_string(column) + ";" + std::to_string(row) +
              (action == 2 ? "m" : "M");
  }
  return r;
}

std::vector<Key> drain(KeyDecoder& d) {
  std::vector<Key> keys;
  while (const auto key = d.takeKey()) keys.push_back(*key);
  return keys;
}

// Feeds the bytes in pieces whose lengths come from the split byte.
void feedSplit(KeyDecoder& d, const std::string& bytes, std::uint8_t split, Micros now) {
  std::size_t at = 0;
  unsigned state = split | 1u;
  while (at < bytes.size()) {
    state = state * 1103515245u + 12345u;
    const std::size_t n = 1 + (state >> 16) % 8;
    d.feed(std::string_view(bytes).substr(at, n), now);
    at += n;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t split = data[0];
  std::vector<std::string> segments(1);
  std::vector<Report> reports;
  for (std::size_t i = 1; i < size; ++i) {
    if (data[i] == 0xFF && i + 3 < size) {
      reports.push_back(makeReport(data[i + 1], data[i + 2], data[i + 3]));
      segments.emplace_back();
      i += 3;
    } else {
      segments.back() += static_cast<char>(data[i]);
    }
  }

  // Terminals send no mouse report inside a bracketed paste, whose bytes are
  // all text: the fuzzed bytes start none.
  for (std::string& segment : segments) {
    for (std::size_t at; (at = segment.find("\x1b[200~")) != std::string::npos;) segment.erase(at, 6);
  }

  // Each segment is read whole and settled: nothing is left unfinished
  // between a segment and the report after it.
  Micros now = 1'000'000;
  const auto settle = [&](KeyDecoder& d) {
    now += 1'000'000;
    d.expire(now);
  };
  KeyDecoder plain;
  std::vector<Key> plainKeys;
  for (const std::string& segment : segments) {
    feedSplit(plain, segment, split, now);
    settle(plain);
    for (const Key& k : drain(plain)) plainKeys.push_back(k);
  }

  now = 1'000'000;
  KeyDecoder mixed;
  std::vector<Key> mixedKeys;
  for (std::size_t s = 0; s < segments.size(); ++s) {
    feedSplit(mixed, segments[s], split, now);
    settle(mixed);
    for (const Key& k : drain(mixed)) mixedKeys.push_back(k);
    if (s < reports.size()) {
      feedSplit(mixed, reports[s].bytes, static_cast<std::uint8_t>(split + s), now);
      check(!mixed.hasKey());
      check(!mixed.pendingDeadline().has_value());
      check(mixed.mouse().has_value() && *mixed.mouse() == reports[s].expected);
    }
  }
  check(mixedKeys == plainKeys);
  return 0;
}
