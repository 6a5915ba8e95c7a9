// A pointer on the canvas (mouse, finger, stylus) read as the light pen.
#pragma once

#include <optional>

#include "platform/platform.hpp"

namespace console::platform::web {

// The pen reading for a point at (x, y) in a picture shown w x h in size
// (any unit), on a screen of the given number of columns: the cell under the
// point and its centre pixel, as the window's mouse gives them; nothing
// outside the picture.
std::optional<PenReading> penReadingAt(double x, double y, double w, double h, int columns);

}  // namespace console::platform::web
