// The pegs on the board and the rule of a jump.
#pragma once

#include <array>

#include "hole_table.hpp"

namespace pegsol {

// One flag per hole, peg present or not; index 0 is unused.
struct PegBoard {
  std::array<bool, holeCount + 1> peg{};
};

// Every hole holds a peg but the centre.
void resetBoard(PegBoard& board);

// True when hole is a hole number (1-33) that holds a peg.
bool holdsPeg(const PegBoard& board, int hole);

// The hole jumped when the peg in hole `from` moves to `to`, or 0 when the move
// is refused. `from` must be a hole that holds a peg.
int jumpedHole(const HoleTable& holes, const PegBoard& board, int from, int to);

}  // namespace pegsol
