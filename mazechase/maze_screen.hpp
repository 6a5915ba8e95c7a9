// The maze picture, the status line with the score and the spare lives.
#pragma once

#include "console/console.hpp"

namespace mazechase {

// Draws the whole maze screen over what is shown (nothing is cleared first),
// with the title, the Esc hint, the screen number and the four pills.
void drawMaze(console::Console& con, int screenNumber);
void showScore(console::Console& con, float score);
// One face per spare life from row 1, column 68; eraseOne blanks the face just lost.
void showLives(console::Console& con, int lives, bool eraseOne);

}  // namespace mazechase
