// The 24-bit random generator's state.
#pragma once

#include <cstdint>

namespace console {

struct RandomState {
  std::uint32_t state = 0;
};

}  // namespace console
