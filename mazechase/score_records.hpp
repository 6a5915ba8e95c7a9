// The score file's bytes: ten records of 32 bytes, little-endian, and the one
// line that says what of a damaged file was left out.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "score_file.hpp"
#include "top_ten.hpp"

namespace mazechase {

using TableBytes = std::array<std::uint8_t, recordSize * recordCount>;

// Entries 1 to 10 from the file's first bytes (zero bytes past its end). A
// record whose score is not a finite number reads as an empty entry and its
// number goes into dropped.
TopTen decodeTable(const TableBytes& bytes, std::vector<std::size_t>& dropped);
// The ten records, each with the table's record tail in bytes 30-31.
TableBytes encodeTable(const TopTen& table);
// "" or the line for the table screen.
std::string damageReport(const std::vector<std::size_t>& droppedEntries, std::uintmax_t bytesPastTable);
// The table of the file's bytes as read; damage gets "" or the line for the table screen.
TopTen tableRead(const console::TableReading& reading, std::string& damage);

}  // namespace mazechase
