// QUARN, the peg solitaire puzzle on the 33 holes of a cross.
#pragma once

#include "console/console.hpp"

namespace pegsol {

// The whole program: title and rules, games until one is won, or the closing notice.
void runPegsol(console::Console& con);

}  // namespace pegsol
