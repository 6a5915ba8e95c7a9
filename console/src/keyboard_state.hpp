// The keyboard side: the one-key look-ahead and the shift-state byte.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/platform.hpp"

namespace console {

struct KeyboardState {
  std::optional<platform::Key> lookAhead;
  std::uint8_t shiftState = 0;
  // After an entry that asked again, the screen is put back as before it (setRedoKeepsScreen).
  bool redoKeepsScreen = false;
};

}  // namespace console
