// The 24-bit random generator's state.
#pragma once

#include <cstdint>

namespace console {

// Every run that draws without seeding starts here, so it sees the same sequence.
inline constexpr std::uint32_t randomStartState = 0x5A17C3;

struct RandomState {
  std::uint32_t state = randomStartState;  // 24 bits
};

}  // namespace console
