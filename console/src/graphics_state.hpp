// The 640 x 200 two-colour surface and what text each of its cells holds.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace console {

inline constexpr int surfaceWidth = 640;
inline constexpr int surfaceHeight = 200;
inline constexpr int surfaceColumns = 80;  // the text grid of 8 x 8 cells
inline constexpr int surfaceRows = 25;

struct GraphicsState {
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(surfaceWidth * surfaceHeight, 0);
  // Per 8 x 8 cell: the character last written there, or -1 once drawing has touched it.
  std::array<std::int16_t, surfaceColumns * surfaceRows> cellText{};
};

// Sets one pixel to colour 0 or 1; points off the surface are clipped away. A
// drawn cell no longer shows a character, so its text is forgotten.
inline void plotPixel(GraphicsState& g, long long x, long long y, std::uint8_t colour) {
  if (x < 0 || x >= surfaceWidth || y < 0 || y >= surfaceHeight) return;
  const int px = static_cast<int>(x);
  const int py = static_cast<int>(y);
  g.pixels[py * surfaceWidth + px] = colour;
  g.cellText[(py / 8) * surfaceColumns + px / 8] = -1;
}

// The colour rule of the drawing operations: 0 erases, anything else draws in colour 1.
inline std::uint8_t drawingColour(int colour) { return colour == 0 ? 0 : 1; }

// The digital line between two points, both ends included, clipped at the edges.
void drawDigitalLine(GraphicsState& g, int x1, int y1, int x2, int y2, std::uint8_t colour);

}  // namespace console
