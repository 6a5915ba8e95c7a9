// The game's two sounds.
#pragma once

#include "console/console.hpp"

namespace pegsol {

// The low buzz that answers every refused hole or move.
void refusalBuzz(console::Console& con);

// Rising notes 20 to 70, three times, queued as background music.
void playFanfare(console::Console& con);

}  // namespace pegsol
