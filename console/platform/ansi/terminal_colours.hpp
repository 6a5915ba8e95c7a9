// How the sixteen PC colours are asked of a terminal: its own 16-colour
// palette, the nearest entries of the 256-colour palette, or exact 24-bit.
#pragma once

#include <string>

namespace console::platform::ansi {

enum class ColourMode { ansi16, indexed256, truecolor };

// From COLORTERM and TERM (either may be missing).
ColourMode colourModeFor(const char* colorTerm, const char* term);

// The 256-colour palette index shown for a PC colour 0-15.
int indexed256For(int pcColour);

// The SGR parameters for a PC colour as foreground (or background), e.g. "31"
// or "48;5;130", without the introducer and the final "m".
std::string sgrColour(ColourMode mode, int pcColour, bool background);

}  // namespace console::platform::ansi
