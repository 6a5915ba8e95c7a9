// mazechase's table as the server reads it: the score file's ten 32-byte
// records (little-endian: the place, the name's 20 bytes of code page 437, the
// score as an IEEE single, screens and ghosts as 16-bit numbers, two bytes of
// tail), the entries a game added, the game's own order, and names as text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "server/game_store.hpp"

namespace games_server {

inline constexpr const char* scoreFileName = "hiscore.mc";

// The entries that are not empty (an empty one has a score of 0 or one that is
// not a number), best first as the file holds them.
std::vector<TableEntry> readScoreFile(std::span<const std::uint8_t> bytes);
// The entries of after that before does not hold (each counted as often as it is there).
std::vector<TableEntry> newEntries(const std::vector<TableEntry>& before, const std::vector<TableEntry>& after);
// Sorts the entry in as mazechase sorts a new result into its ten, over as
// many places as given: put last, then each place from the first swapped with
// any later one that scores more; the place past the last falls off.
void enterAsTheGameDoes(std::vector<TablePlace>& table, const TablePlace& entry, std::size_t places);
// A name's glyphs as UTF-8, the blanks that pad it left out: every code,
// control codes too, is the character the PC shows for it.
std::string glyphText(std::string_view cp437);

}  // namespace games_server
