/*
 * Builds the hole table from one flat list and converts hole numbers to and from grid places, so
 * that jumpedHole can find the hole between two others by averaging their places.
 */
#include "hole_table.hpp"

namespace pegsol {

namespace {

// The stored lists: first the screen row of every hole in hole order, then its column.
constexpr std::array<std::int16_t, 2 * holeCount> holeTableData = {
    1,  1,  1,                   //
    4,  4,  4,                   //
    7,  7,  7,  7,  7,  7,  7,   //
    10, 10, 10, 10, 10, 10, 10,  //
    13, 13, 13, 13, 13, 13, 13,  //
    16, 16, 16,                  //
    19, 19, 19,                  //
    32, 38, 44,                  //
    32, 38, 44,                  //
    20, 26, 32, 38, 44, 50, 56,  //
    20, 26, 32, 38, 44, 50, 56,  //
    20, 26, 32, 38, 44, 50, 56,  //
    32, 38, 44,                  //
    32, 38, 44,                  //
};

}  // namespace

HoleTable readHoleTable() {
  HoleTable table;
  std::size_t next = 0;
  for (int hole = 1; hole <= holeCount; ++hole) table.holeRow[hole] = holeTableData[next++];
  // Continues at entry 33 of the list, where the rows ended; the key needs the row already stored.
  // Hole 17 has row 10 and column 38, so its key is 100 - 38 = 62.
  for (int hole = 1; hole <= holeCount; ++hole) {
    table.holeColumn[hole] = holeTableData[next++];
    table.holeKey[hole] = static_cast<std::int16_t>(table.holeRow[hole] * table.holeRow[hole] - table.holeColumn[hole]);
  }
  return table;
}

// Holes 2, 5 and 10 become -4, 3 and 10, each 7 apart. A jump from 2 to 10 averages to 3, which is
// hole 5.
int gridIndex(int hole) {
  if (hole <= 3) return hole - 6;
  if (hole <= 6) return hole - 2;
  if (hole <= 27) return hole;
  if (hole <= 30) return hole + 2;
  return hole + 6;
}

// Above 32 must be tested before above 27, or 37 would give 35 instead of hole 31. Places outside
// the cross are not detected (0 gives 6), so pass only places that belong to a hole.
int holeFromGridIndex(int grid) {
  if (grid < 2) return grid + 6;
  if (grid < 7) return grid + 2;
  if (grid > 32) return grid - 6;
  if (grid > 27) return grid - 2;
  return grid;
}

}  // namespace pegsol
