/*
 * Reads the score file's records, finds what a game added to them, and keeps the world table in
 * order. Decoding goes byte by byte, so it does not depend on the machine's byte order.
 */
#include "server/score_table.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "console/console.hpp"

namespace games_server {

namespace {

constexpr std::size_t recordSize = 32;
constexpr std::size_t recordCount = 10;
constexpr std::size_t nameLength = 20;

int read16(const std::uint8_t* r) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(r[0] | (r[1] << 8))); }

}  // namespace

std::vector<TableEntry> readScoreFile(std::span<const std::uint8_t> bytes) {
  std::vector<TableEntry> entries;
  // Only whole records are read: a file of 100 bytes gives at most three, an empty one none.
  for (std::size_t k = 0; k < recordCount && (k + 1) * recordSize <= bytes.size(); ++k) {
    const std::uint8_t* r = bytes.data() + k * recordSize;
    std::uint32_t bits = 0;
    for (std::size_t b = 0; b < 4; ++b) bits |= static_cast<std::uint32_t>(r[22 + b]) << (8 * b);
    float score = 0.0f;
    std::memcpy(&score, &bits, sizeof score);
    if (!std::isfinite(score) || score == 0.0f) continue;
    entries.push_back(
        {std::string(reinterpret_cast<const char*>(r + 2), nameLength), score, read16(r + 26), read16(r + 28)});
  }
  return entries;
}

std::vector<TableEntry> newEntries(const std::vector<TableEntry>& before, const std::vector<TableEntry>& after) {
  std::vector<TableEntry> left = before;
  std::vector<TableEntry> added;
  for (const TableEntry& e : after) {
    const auto there = std::find(left.begin(), left.end(), e);
    // Each match is used up, so duplicates count: before {A} and after {A, A, B} give {A, B}.
    if (there != left.end()) {
      left.erase(there);
    } else {
      added.push_back(e);
    }
  }
  return added;
}

void enterAsTheGameDoes(std::vector<TablePlace>& table, const TablePlace& entry, std::size_t places) {
  table.push_back(entry);
  // The swaps can reorder equal scores, so a library sort is no substitute: 50, 40a, 40b with 45
  // put last becomes 50, 45, 40b, 40a.
  for (std::size_t i = 0; i + 1 < table.size(); ++i) {
    for (std::size_t j = i + 1; j < table.size(); ++j) {
      if (table[i].entry.score < table[j].entry.score) std::swap(table[i], table[j]);
    }
  }
  if (table.size() > places) table.resize(places);
}

std::string glyphText(std::string_view cp437) {
  // A name of blanks alone gives npos and so an empty text; blanks before or inside a name stay.
  const std::size_t end = cp437.find_last_not_of(' ');
  return console::utf8FromCp437(cp437.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

}  // namespace games_server
