// Coding the table as ten 32-byte records.
#include "score_records.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace mazechase {

namespace {

// Translates between the ten entries and the file's 320 bytes, and words the line about damage.
// Record k starts at byte 32 x (k - 1), with the rank at 0, the name from 2, the score at 22,
// screens at 26, ghosts at 28 and a two-byte tail at 30. tableRead pads a file's bytes and passes
// them to decodeTable; encodeTable is the way back. Numbers are put together byte by byte, so the
// layout does not depend on the machine's byte order.
static_assert(std::numeric_limits<float>::is_iec559, "the score is stored as an IEEE 754 single");

using Record = std::array<std::uint8_t, recordSize>;

// Low byte first: 0x2C, 0x01 gives 0x012C, or 300.
std::uint16_t read16(const Record& r, std::size_t at) { return static_cast<std::uint16_t>(r[at] | (r[at + 1] << 8)); }

void write16(Record& r, std::size_t at, std::uint16_t value) {
  r[at] = static_cast<std::uint8_t>(value & 0xFF);
  r[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

float scoreOf(const Record& r) {
  std::uint32_t bits = 0;
  for (std::size_t b = 0; b < 4; ++b) bits |= static_cast<std::uint32_t>(r[22 + b]) << (8 * b);
  float score = 0.0f;
  // Copying the bits is the defined way to view them as a float; bytes 00 00 48 43 make
  // 0x43480000, which is 200.
  std::memcpy(&score, &bits, sizeof score);
  return score;
}

ScoreEntry decodeRecord(const Record& r) {
  const float score = scoreOf(r);
  ScoreEntry entry;
  // Infinity and NaN stop here, before a field is filled, so no name is left beside a dropped
  // score. The stored rank is not read at all; the slot's place gives it again on writing.
  if (!std::isfinite(score)) return entry;  // a damaged record counts as an empty line
  for (std::size_t i = 0; i < nameLength; ++i) entry.name[i] = static_cast<char>(r[2 + i]);
  entry.score = score;
  // Going through int16_t keeps the sign: 0xFFFF reads as -1.
  entry.screens = static_cast<std::int16_t>(read16(r, 26));
  entry.ghosts = static_cast<std::int16_t>(read16(r, 28));
  return entry;
}

Record encodeRecord(int rank, const ScoreEntry& entry, const std::array<std::uint8_t, 2>& tail) {
  Record r{};
  write16(r, 0, static_cast<std::uint16_t>(rank));
  for (std::size_t i = 0; i < nameLength; ++i) r[2 + i] = static_cast<std::uint8_t>(entry.name[i]);
  std::uint32_t bits = 0;
  std::memcpy(&bits, &entry.score, sizeof bits);
  for (std::size_t b = 0; b < 4; ++b) r[22 + b] = static_cast<std::uint8_t>(bits >> (8 * b));
  write16(r, 26, static_cast<std::uint16_t>(entry.screens));
  write16(r, 28, static_cast<std::uint16_t>(entry.ghosts));
  r[30] = tail[0];
  r[31] = tail[1];
  return r;
}

}  // namespace

TopTen decodeTable(const TableBytes& bytes, std::vector<std::size_t>& dropped) {
  TopTen table;
  Record r{};
  for (std::size_t k = 0; k < recordCount; ++k) {
    std::memcpy(r.data(), bytes.data() + k * recordSize, recordSize);
    if (!std::isfinite(scoreOf(r))) dropped.push_back(k + 1);
    table.slots[k] = decodeRecord(r);
  }
  // r is declared outside the loop so that it still holds record 10 here. Its tail stands for the
  // whole table, and encodeTable writes it into all ten records.
  table.recordTail = {r[30], r[31]};
  return table;
}

TableBytes encodeTable(const TopTen& table) {
  TableBytes bytes{};
  for (std::size_t k = 0; k < recordCount; ++k) {
    const Record r = encodeRecord(static_cast<int>(k + 1), table.slots[k], table.recordTail);
    std::memcpy(bytes.data() + k * recordSize, r.data(), recordSize);
  }
  return bytes;
}

std::string damageReport(const std::vector<std::size_t>& droppedEntries, std::uintmax_t bytesPastTable) {
  if (droppedEntries.empty() && bytesPastTable == 0) return "";
  std::string text = "hiscore.mc damaged:";
  if (!droppedEntries.empty()) {
    if (droppedEntries.size() == 1) {
      text += " entry " + std::to_string(droppedEntries.front());
    } else if (droppedEntries.size() <= 3) {
      text += " entries";
      for (std::size_t i = 0; i < droppedEntries.size(); ++i) {
        // Entries 2, 5 and 7 with one byte too many give "entries 2, 5 and 7 dropped, 1 extra byte
        // cut off"; from four entries on only their number is told.
        text += (i == 0 ? " " : i + 1 == droppedEntries.size() ? " and " : ", ") + std::to_string(droppedEntries[i]);
      }
    } else {
      text += " " + std::to_string(droppedEntries.size()) + " entries";
    }
    text += " dropped";
  }
  if (bytesPastTable > 0) {
    text += droppedEntries.empty() ? " " : ", ";
    text += std::to_string(bytesPastTable) + (bytesPastTable == 1 ? " extra byte" : " extra bytes") + " cut off";
  }
  return text;
}

TopTen tableRead(const console::TableReading& reading, std::string& damage) {
  TableBytes bytes{};
  // A short file leaves zeros behind it: 100 bytes give three whole records and four bytes of the
  // fourth. Zero scores are finite, so the rest is not reported as dropped.
  std::copy_n(reading.bytes.begin(), std::min(reading.bytes.size(), bytes.size()), bytes.begin());
  std::vector<std::size_t> dropped;
  const TopTen table = decodeTable(bytes, dropped);
  // Overwrites what damage held before, so a file with nothing dropped or cut off clears it.
  damage = damageReport(dropped, reading.bytesPast);
  return table;
}

}  // namespace mazechase
