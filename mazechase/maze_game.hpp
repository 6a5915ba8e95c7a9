// The records of one maze chase game: the figure table and the counters that
// carry from screen to screen. The maze itself lives on the screen's cells.
#pragma once

#include <array>
#include <cstdint>

namespace mazechase {

// Cell offsets into the 80-column cell memory: 160 x (row - 1) + 2 x (column - 1).
constexpr int cellOffset(int row, int column) { return 160 * (row - 1) + 2 * (column - 1); }
constexpr int rowOfOffset(int offset) { return offset / 160 + 1; }
constexpr int columnOfOffset(int offset) { return (offset % 160) / 2 + 1; }

// Character codes a moving figure meets.
constexpr std::uint8_t blankCode = 32;
constexpr std::uint8_t dotCode = 249;
constexpr std::uint8_t pillCode = 15;
constexpr std::uint8_t playerGlyph = 2;
constexpr std::uint8_t firstGhostGlyph = 3;
constexpr std::uint8_t lastGhostGlyph = 6;
constexpr bool isWall(int code) { return code >= 180 && code <= 210; }
constexpr bool isGhostGlyph(int code) { return code >= firstGhostGlyph && code <= lastGhostGlyph; }

// Places the game knows by heart.
constexpr int playerStart = cellOffset(16, 40);         // 2478
constexpr int ghostHome = cellOffset(12, 40);           // 1838, where an eaten ghost reappears
constexpr int tunnelLeftOutside = cellOffset(14, 19);   // 2116
constexpr int tunnelRightOutside = cellOffset(14, 61);  // 2200
constexpr int tunnelLeftEnd = cellOffset(14, 20);       // 2118
constexpr int tunnelRightEnd = cellOffset(14, 60);      // 2198

// Directions and the step each adds to a cell offset.
enum Direction : int { stopped = 0, right = 1, up = 2, left = 3, down = 4 };
constexpr int stepOf(int direction) {
  switch (direction) {
    case right: return 2;
    case up: return -160;
    case left: return -2;
    case down: return 160;
    default: return 0;
  }
}

constexpr std::uint8_t normalFigureAttr = 15;      // bright white on black
constexpr std::uint8_t frightenedGhostAttr = 120;  // dark grey on light grey
constexpr int itemsPerScreen = 420;                // the 421st item completes a screen
constexpr int powerLength = 40;                    // cycles of power from one pill

struct Figure {
  std::uint8_t underCode = blankCode;  // the cell the glyph covers, put back on leaving
  std::uint8_t underAttr = 7;
  std::uint8_t glyph = playerGlyph;
  int position = 0;
  int previousPosition = 0;
  int direction = stopped;
};

struct MazeGame {
  // Figure 1 is the player, figures 2 to 5 the ghosts; slot 0 is unused so the
  // numbers match the glyphs (ghost glyph c belongs to figure c - 1).
  std::array<Figure, 6> figures{};
  float score = 0.0f;
  int screenNumber = 1;
  int lives = 4;
  int dotsEaten = 0;
  int powerCycles = 0;
  int bonusExponent = 1;
  int figureCount = 2;  // the player and the ghosts in play

  Figure& player() { return figures[1]; }
  Figure& figure(int i) { return figures[static_cast<std::size_t>(i)]; }
};

// How a cycle, or a step inside it, ended.
enum class CycleEnd { goOn, screenComplete, left, lost };
// How play ended for the game flow.
enum class PlayOutcome { left, lost };

}  // namespace mazechase
