// The two block pictures of a hole and the chart of hole numbers.
#pragma once

#include <array>
#include <string>

namespace pegsol {

// 15 code page 437 characters printed at a hole's top-left cell: the block's two
// rows drawn with cursor-moving codes, then two blanks to its right.
std::string makePegGlyph();
std::string makeHoleGlyph();

using NumberingChart = std::array<std::string, 8>;
NumberingChart makeNumberingChart();

}  // namespace pegsol
