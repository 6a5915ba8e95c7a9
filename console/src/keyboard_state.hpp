// The keyboard side: the one-key look-ahead and the shift-state byte.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/platform.hpp"

namespace console {

struct KeyboardState {
  std::optional<platform::Key> lookAhead;
  std::uint8_t shiftState = 0;
};

}  // namespace console
