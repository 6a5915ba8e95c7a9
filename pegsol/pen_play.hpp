// Pen play: the pen's chance before each step of the flow, the handler that
// turns a touch into a hole or a restart, and the arming on the title screen.
#pragma once

#include <optional>

#include "console/console.hpp"
#include "peg_game.hpp"

namespace pegsol {

// The row whose touch restarts the game, in any column.
inline constexpr int restartRow = 24;

// Gives a touch its chance before the next step of the flow: true when it named
// the restart point, and the caller abandons its step for the start of a game.
// In keyboard play the pen is off and nothing happens.
bool restartTouched(console::Console& con);

// The handler run for each touch: the title's first touch begins pen play, a
// touch on row 24 starts a fresh game, a touch on a hole's block sets touchedHole.
std::optional<console::ResumePoint> penHandler(console::Console& con, PegGame& game);

// The pen on with its handler, and pen play until a key is pressed on the title.
void armPen(console::Console& con, PegGame& game);

}  // namespace pegsol
