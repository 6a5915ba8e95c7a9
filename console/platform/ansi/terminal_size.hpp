// The terminal's size, whether the PC screen fits in it, and what is asked of
// the player while it does not.
#pragma once

#include <string>

#include "platform/ansi/cell_picture.hpp"

namespace console::platform::ansi {

struct TerminalSize {
  int columns = 80;
  int rows = 25;
  bool operator==(const TerminalSize&) const = default;
};

// A 40-column screen is shown centred in 80 columns, so it needs as many.
inline bool holdsScreen(TerminalSize size) { return size.columns >= pictureMaxColumns && size.rows >= pictureRows; }

// The text asked for while the terminal is too small for the screen, with what to do.
std::string sizeRequestText(int columnsNeeded, int rowsNeeded, TerminalSize size);
// That text laid out on the terminal from its first row: what to do goes on the
// next row where the whole is too long for one, and each row is cut to fit.
std::string sizeRequestRows(int columnsNeeded, int rowsNeeded, TerminalSize size);

}  // namespace console::platform::ansi
