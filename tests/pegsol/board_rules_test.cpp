// The hole table, the grid numbering and the jump rule, without a screen.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "pegsol/hole_table.hpp"
#include "pegsol/peg_board.hpp"

namespace {

using namespace pegsol;

TEST(PegsolBoard, HoleBlocksSitOnTheGridOfTheirIndex) {
  const HoleTable holes = readHoleTable();
  for (int hole = 1; hole <= holeCount; ++hole) {
    // Grid indices begin at -7 for the top left corner. The centre has index 17, so place 24: row
    // 1 + 3 * 3 = 10, column 20 + 6 * 3 = 38.
    const int place = gridIndex(hole) + 7;  // 0-48 on a 7 x 7 grid
    SCOPED_TRACE(hole);
    EXPECT_EQ(holes.holeRow[hole], 1 + 3 * (place / 7));
    EXPECT_EQ(holes.holeColumn[hole], 20 + 6 * (place % 7));
    EXPECT_EQ(holeFromGridIndex(gridIndex(hole)), hole);
  }
  EXPECT_EQ(holes.holeRow[centreHole], 10);
  EXPECT_EQ(holes.holeColumn[centreHole], 38);
}

TEST(PegsolBoard, FreshBoardAllowsOnlyTheFourJumpsIntoTheCentre) {
  const HoleTable holes = readHoleTable();
  PegBoard board;
  resetBoard(board);
  std::set<std::tuple<int, int, int>> allowed;
  for (int from = 1; from <= holeCount; ++from) {
    if (!holdsPeg(board, from)) continue;
    // The targets run far past both ends of the board, so numbers that name no hole must give 0
    // too.
    for (int to = -40; to <= 120; ++to) {
      if (int jumped = jumpedHole(holes, board, from, to); jumped != 0) allowed.insert({from, to, jumped});
    }
  }
  const std::set<std::tuple<int, int, int>> expected = {{5, 17, 10}, {15, 17, 16}, {19, 17, 18}, {29, 17, 24}};
  EXPECT_EQ(allowed, expected);
  EXPECT_FALSE(holdsPeg(board, centreHole));
}

TEST(PegsolBoard, JumpsDoNotWrapFromOneBoardRowToTheNext) {
  const HoleTable holes = readHoleTable();
  PegBoard board;
  resetBoard(board);
  struct Case {
    int emptied, from, to;
  };
  // Each pair differs by 2, like a jump along a row, but lies in two rows: 13 ends one row and 15
  // is the second hole of the next.
  for (const Case& c : {Case{15, 13, 15}, Case{22, 20, 22}, Case{12, 14, 12}, Case{21, 19, 21}}) {
    SCOPED_TRACE(c.from);
    PegBoard b = board;
    b.peg[c.emptied] = false;
    // With the centre filled, the target is the only empty hole and the hole between holds a peg,
    // so only the geometry can refuse the jump.
    b.peg[centreHole] = true;
    EXPECT_EQ(jumpedHole(holes, b, c.from, c.to), 0);
  }
  // The same distance within a row, and two rows apart in a column, are jumps.
  PegBoard b = board;
  b.peg[centreHole] = true;
  b.peg[15] = false;
  EXPECT_EQ(jumpedHole(holes, b, 17, 15), 16);
  b.peg[1] = false;
  // Rows differ in width, so the jumped hole is not midway in number: 9 to 1 passes over 4, not 5.
  EXPECT_EQ(jumpedHole(holes, b, 9, 1), 4);
}

TEST(PegsolBoard, TheLastHoleTakesJumpsAlongItsRowAndItsColumn) {
  const HoleTable holes = readHoleTable();
  PegBoard board;
  resetBoard(board);
  board.peg[centreHole] = true;
  // The last hole is now the only empty one; 31 reaches it along the row, 25 down the column.
  board.peg[holeCount] = false;
  EXPECT_EQ(jumpedHole(holes, board, 31, holeCount), 32);
  EXPECT_EQ(jumpedHole(holes, board, 25, holeCount), 30);
  EXPECT_EQ(jumpedHole(holes, board, 31, holeCount + 1), 0) << "no hole past the last";
}

}  // namespace
