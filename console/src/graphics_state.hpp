// The 640 x 200 two-colour surface and what text each of its cells holds.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace console {

inline constexpr int surfaceWidth = 640;
inline constexpr int surfaceHeight = 200;

struct GraphicsState {
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(surfaceWidth * surfaceHeight, 0);
  // Per 8 x 8 cell: the character last written there, or -1 once drawing has touched it.
  std::array<std::int16_t, 80 * 25> cellText{};
};

}  // namespace console
