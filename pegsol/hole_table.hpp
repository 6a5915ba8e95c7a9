// Where each of the 33 holes sits on the screen, and the holes' places in a
// 7-column grid that makes neighbours a fixed distance apart.
#pragma once

#include <array>
#include <cstdint>

namespace pegsol {

inline constexpr int holeCount = 33;
inline constexpr int centreHole = 17;

// Top-left cell of each hole's 4 x 2 block; index 0 is unused so that hole h is entry h.
// holeKey is holeRow squared minus holeColumn: different for every hole, and
// equal to no row of one band and column of another taken together, so that
// the pen finds a hole from a row and a column.
struct HoleTable {
  std::array<std::int16_t, holeCount + 1> holeRow{};
  std::array<std::int16_t, holeCount + 1> holeColumn{};
  std::array<std::int16_t, holeCount + 1> holeKey{};
};

// Reads the table from its stored lists: the 33 rows, then the 33 columns,
// working out each hole's key as its column is read.
HoleTable readHoleTable();

// Hole 1-33 to its place in the grid (holes one grid row apart differ by 7), and back.
int gridIndex(int hole);
int holeFromGridIndex(int grid);

}  // namespace pegsol
