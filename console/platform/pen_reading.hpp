// A pointing device read as the light pen (the terminal's mouse, the window's,
// a pointer on the canvas): the cell under it and the cell's centre pixel.
#pragma once

#include <optional>

#include "platform/platform.hpp"

namespace console::platform {

// The pen reading for a cell (row and column 0-based) on a screen of the given
// number of columns: the cell and its centre pixel.
PenReading penReadingForCell(int row, int column, int columns);

// The pen reading for a point at (x, y) in a picture shown w x h in size
// (any unit), on a screen of the given number of columns: the cell under the
// point; nothing outside the picture.
std::optional<PenReading> penReadingAt(double x, double y, double w, double h, int columns);

}  // namespace console::platform
