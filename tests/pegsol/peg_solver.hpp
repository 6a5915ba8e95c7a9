// A small search for a whole game of the puzzle, worked out on the cross's 7 x 7
// grid on its own (not with the game's rules), to type into the game in tests.
#pragma once

#include <optional>
#include <vector>

namespace pegsol_tests {

struct TypedMove {
  int from = 0;
  int to = 0;
};

// The moves that clear a fresh board down to one peg, left in the centre or elsewhere.
std::optional<std::vector<TypedMove>> solveForLastPeg(bool inCentre);

}  // namespace pegsol_tests
