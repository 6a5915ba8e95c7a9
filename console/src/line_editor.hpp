// The entry line: a small full-line editor with the PC console's editing keys,
// shown at the cursor and wrapping onto the following rows.
#pragma once

#include <string>

#include "console/console.hpp"

namespace console {

inline constexpr std::size_t maxEntryLength = 255;

// Runs one entry from the cursor until Enter and returns its text (code page
// 437 bytes, 255 at most). The console's cursor is then where the entry's
// cursor stood when Enter was pressed. Ctrl-C or Ctrl-Break ends the program.
std::string runEntry(Console& con);

}  // namespace console
