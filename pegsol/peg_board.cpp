#include "peg_board.hpp"

namespace pegsol {

void resetBoard(PegBoard& board) {
  for (int hole = 1; hole <= holeCount; ++hole) board.peg[hole] = true;
  board.peg[centreHole] = false;
}

bool holdsPeg(const PegBoard& board, int hole) { return hole >= 1 && hole <= holeCount && board.peg[hole]; }

int jumpedHole(const HoleTable& holes, const PegBoard& board, int from, int to) {
  if (to < 1 || to > holeCount) return 0;
  if (board.peg[to]) return 0;
  const int f = gridIndex(from);
  const int t = gridIndex(to);
  const int step = t - f;
  const bool sameColumn = step == 14 || step == -14;
  // Two apart in the grid is a jump only within one board row, not across its end.
  const bool sameRow = (step == 2 || step == -2) && holes.holeRow[from] == holes.holeRow[to];
  if (!sameColumn && !sameRow) return 0;
  const int middle = holeFromGridIndex((f + t) / 2);
  return board.peg[middle] ? middle : 0;
}

}  // namespace pegsol
