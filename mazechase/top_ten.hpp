// The ten best results: the table's lines, sorting a new result in, and the
// table screen.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "console/console.hpp"

namespace mazechase {

constexpr std::size_t nameLength = 20;

struct ScoreEntry {
  std::array<char, nameLength> name{};  // code page 437, blank-padded; all code 0 when empty
  float score = 0.0f;
  std::int16_t screens = 0;
  std::int16_t ghosts = 0;
};

struct TopTen {
  // Entries 1 to 10 best first, and an eleventh slot for a new result being sorted in.
  std::array<ScoreEntry, 11> slots{};
  // Bytes 30-31 of the last record read, given to every record written.
  std::array<std::uint8_t, 2> recordTail{};

  ScoreEntry& entry(int k) { return slots[static_cast<std::size_t>(k - 1)]; }
  const ScoreEntry& entry(int k) const { return slots[static_cast<std::size_t>(k - 1)]; }
};

// A typed name cut to 20 characters or padded with blanks.
ScoreEntry makeEntry(std::string_view typedName, float score, int screens, int ghosts);
// Puts the entry in slot 11 and sorts the eleven slots best first; an equal
// score stays below the one already there.
void enterScore(TopTen& table, const ScoreEntry& entry);
void showTopTen(console::Console& con, const TopTen& table);

}  // namespace mazechase
