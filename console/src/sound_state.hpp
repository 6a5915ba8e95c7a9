// Music settings, the tone queue and its background player.
#pragma once

#include "console/console.hpp"

namespace console {

struct SoundState {
  MusicState music;
};

}  // namespace console
