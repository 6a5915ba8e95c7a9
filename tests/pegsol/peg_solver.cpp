/*
 * Depth-first search for a full game of jumps, with the board held as one bit per cell of a 7 x 7
 * grid. The start position has every cell of the cross filled but the middle one. Each jump
 * removes one peg, so the recursion ends at a single peg, which is tested against the wanted
 * place. Moves are recorded as hole numbers, while the search itself works on cell indices.
 */
#include "peg_solver.hpp"

#include <array>
#include <cstdint>
#include <unordered_set>

namespace pegsol_tests {

namespace {

constexpr int side = 7;

bool onCross(int row, int column) {
  const bool middleRows = row >= 2 && row <= 4;
  const bool middleColumns = column >= 2 && column <= 4;
  return row >= 0 && row < side && column >= 0 && column < side && (middleRows || middleColumns);
}

// Hole numbers count the cross's cells row by row from 1.
struct Numbering {
  std::array<int, side * side> holeOfCell{};
  Numbering() {
    int next = 1;
    for (int cell = 0; cell < side * side; ++cell) {
      holeOfCell[cell] = onCross(cell / side, cell % side) ? next++ : 0;
    }
  }
};

struct Search {
  Numbering numbering;
  std::uint64_t centre = 0;
  bool centreWanted = true;
  // Positions with no way to the wanted ending. They hold for one centreWanted only, so each call
  // of solveForLastPeg starts a new Search.
  std::unordered_set<std::uint64_t> dead;
  std::vector<TypedMove> moves;

  bool solve(std::uint64_t pegs) {
    if ((pegs & (pegs - 1)) == 0) return (pegs == centre) == centreWanted;
    if (dead.contains(pegs)) return false;
    static constexpr std::array<std::array<int, 2>, 4> steps = {{{0, 1}, {0, -1}, {1, 0}, {-1, 0}}};
    for (int cell = 0; cell < side * side; ++cell) {
      if (!(pegs >> cell & 1)) continue;
      const int row = cell / side;
      const int column = cell % side;
      for (const auto& step : steps) {
        const int overRow = row + step[0], overColumn = column + step[1];
        const int toRow = row + 2 * step[0], toColumn = column + 2 * step[1];
        // Must come before the shifts, which need indices from 0 to 48. The jumped cell needs no
        // check: between two cross cells in line it is on the cross too.
        if (!onCross(toRow, toColumn)) continue;
        const int over = overRow * side + overColumn;
        const int to = toRow * side + toColumn;
        if (!(pegs >> over & 1) || (pegs >> to & 1)) continue;
        moves.push_back({numbering.holeOfCell[cell], numbering.holeOfCell[to]});
        const std::uint64_t after = (pegs & ~(1ULL << cell) & ~(1ULL << over)) | (1ULL << to);
        if (solve(after)) return true;
        // Reached only on failure; on success the moves stay, in playing order.
        moves.pop_back();
      }
    }
    dead.insert(pegs);
    return false;
  }
};

}  // namespace

std::optional<std::vector<TypedMove>> solveForLastPeg(bool inCentre) {
  Search search;
  // Row 3, column 3: cell 24, which is hole 17.
  const int centreCell = 3 * side + 3;
  search.centre = 1ULL << centreCell;
  search.centreWanted = inCentre;
  std::uint64_t pegs = 0;
  for (int cell = 0; cell < side * side; ++cell) {
    if (search.numbering.holeOfCell[cell] != 0 && cell != centreCell) pegs |= 1ULL << cell;
  }
  if (!search.solve(pegs)) return std::nullopt;
  return search.moves;
}

}  // namespace pegsol_tests
