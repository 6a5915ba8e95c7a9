#include "pen_play.hpp"

#include "peg_board.hpp"

namespace pegsol {

bool restartTouched(console::Console& con) { return con.checkEvents() == restartPoint; }

// The handler runs with the pen trap held: its own checks mark a touch made
// meanwhile, which the flow's next check dispatches.
std::optional<console::ResumePoint> penHandler(console::Console& con, PegGame& game) {
  con.checkEvents();
  if (game.firstTouchPending) {
    game.firstTouchPending = false;  // the touch that begins pen play selects nothing
    return restartPoint;
  }
  con.checkEvents();
  if (con.penQuery(8) == restartRow) {
    game.moveNumber = 0;
    game.pegsRemaining = 32;
    resetBoard(game.board);
    con.clearScreen();
    return restartPoint;
  }
  // The row of a band, then the column of a block, then the hole whose key they
  // make: a cell between bands or blocks, or in a cut-away corner, finds none.
  con.checkEvents();
  const HoleTable& holes = game.holes;
  const int touchedRow = con.penQuery(8);
  int row = 0;
  for (int hole = 1; hole <= holeCount && row == 0; ++hole) {
    if (holes.holeRow[hole] == touchedRow || holes.holeRow[hole] + 1 == touchedRow) row = holes.holeRow[hole];
  }
  if (row == 0) return std::nullopt;
  con.checkEvents();
  const int touchedColumn = con.penQuery(9);
  int column = 0;
  for (int hole = 1; hole <= holeCount && column == 0; ++hole) {
    if (holes.holeColumn[hole] <= touchedColumn && holes.holeColumn[hole] + 3 >= touchedColumn) {
      column = holes.holeColumn[hole];
    }
  }
  if (column == 0) return std::nullopt;
  con.checkEvents();
  const int key = row * row - column;
  for (int hole = 1; hole <= holeCount; ++hole) {
    if (holes.holeKey[hole] == key) {
      game.touchedHole = static_cast<std::int16_t>(hole);
      break;
    }
  }
  return std::nullopt;
}

void armPen(console::Console& con, PegGame& game) {
  con.penOn();
  con.setPenHandler([&con, &game] { return penHandler(con, game); });
  game.playMode = PlayMode::pen;
}

}  // namespace pegsol
