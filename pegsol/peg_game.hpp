// Everything one run of the puzzle keeps: the hole table, the board, the counters
// and the pictures, shared by the steps of the game's flow.
#pragma once

#include <cstdint>
#include <string>

#include "board_pictures.hpp"
#include "console/console.hpp"
#include "hole_table.hpp"
#include "peg_board.hpp"

namespace pegsol {

enum class PlayMode { keyboard, pen };

// Where the flow goes after a step: on to the next one, or back to the start of a
// game (the restart point, where a fresh board is drawn).
enum class Resume { next, gameStart };

// The resume point a pen handler names for the start of a game.
inline constexpr console::ResumePoint restartPoint{1};

struct PegGame {
  HoleTable holes;
  PegBoard board;
  std::int16_t moveNumber = 0;
  std::int16_t pegsRemaining = 32;
  // The title screen waits in pen play; a key there switches to the keyboard.
  PlayMode playMode = PlayMode::pen;
  // Pen play: the hole the latest touch found (0 before a wait for a touch),
  // and whether the next touch is the one that ends the title screen.
  std::int16_t touchedHole = 0;
  bool firstTouchPending = false;
  std::string pegGlyph;
  std::string holeGlyph;
  NumberingChart numberingChart;
};

}  // namespace pegsol
