// Drawing a figure in its new cell, one clock tick per figure: the game's pace.
#include "maze_play.hpp"

namespace mazechase {

void waitForTick(console::Console& con) {
  // Summed in double: in single precision t0 + 0.0001 rounds back to t0 from
  // about half an hour after midnight on, and the wait would not wait at all.
  const double t0 = con.secondsSinceMidnight();
  for (;;) {
    const double now = con.secondsSinceMidnight();
    if (now >= t0 + 0.0001 || now < t0) return;
  }
}

void drawFigure(console::Console& con, MazeGame& game, int i) {
  Figure& f = game.figure(i);
  con.writeScreenByte(f.previousPosition, f.underCode);
  con.writeScreenByte(f.previousPosition + 1, f.underAttr);
  if (i == 1) {
    f.underCode = blankCode;
    f.underAttr = 7;
  } else {
    f.underCode = con.readScreenByte(f.position);
    f.underAttr = con.readScreenByte(f.position + 1);
    if (f.underCode >= playerGlyph && f.underCode <= lastGhostGlyph) {
      // Standing on another figure's glyph: keep what that figure covers.
      const Figure& other = game.figure(f.underCode - 1);
      f.underAttr = other.underAttr;
      f.underCode = other.underCode;
    }
  }
  con.writeScreenByte(f.position, f.glyph);
  const bool frightened = i != 1 && game.powerCycles > 0;
  con.writeScreenByte(f.position + 1, frightened ? frightenedGhostAttr : normalFigureAttr);
  // The tick is spent with the figure shown in its new cell. Spent before the
  // glyph is written, each figure would be off the screen during its own tick,
  // and a ghost moving alone (the player stopped) would never be seen at all.
  // No cell is read during the wait, so play goes exactly the same either way.
  waitForTick(con);
}

}  // namespace mazechase
