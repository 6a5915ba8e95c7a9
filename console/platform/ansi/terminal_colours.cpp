/*
 * Turns a PC colour number into the SGR parameters that select it in one of three colour modes,
 * and picks the mode from two terminal description strings. Truecolor sends the PC palette's own
 * RGB values, the 256-colour mode a palette entry matched to them at compile time, and the
 * 16-colour mode a reordered number that leaves the shade to the terminal.
 */
#include "platform/ansi/terminal_colours.hpp"

#include <array>
#include <cstring>

namespace console::platform::ansi {

namespace {

struct Rgb {
  int r, g, b;
};
constexpr Rgb pcPalette[16] = {{0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
                               {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
                               {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
                               {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};

// PC colour number to ANSI colour number (the PC puts blue first, ANSI red).
constexpr int ansiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Entries 16-255 of the 256-colour palette are fixed: a 6 x 6 x 6 cube and 24
// greys. Entries 0-15 are the terminal's own and are not used.
constexpr Rgb paletteEntry(int index) {
  // Valid only for index 16 to 255. In the cube red steps by 36, green by 6 and blue by 1: 130 is
  // 114 into it, so levels 3, 1, 0, which is (175, 95, 0).
  if (index >= 232) {
    const int grey = 8 + 10 * (index - 232);
    return {grey, grey, grey};
  }
  constexpr int levels[6] = {0, 95, 135, 175, 215, 255};
  const int cube = index - 16;
  return {levels[cube / 36], levels[(cube / 6) % 6], levels[cube % 6]};
}

constexpr int nearestEntry(Rgb colour) {
  int best = 16, bestDistance = 1 << 30;
  for (int index = 16; index < 256; ++index) {
    const Rgb e = paletteEntry(index);
    const int distance =
        (e.r - colour.r) * (e.r - colour.r) + (e.g - colour.g) * (e.g - colour.g) + (e.b - colour.b) * (e.b - colour.b);
    // The strict comparison keeps the lowest index on a tie. Dark grey (85, 85, 85) gets 240, grey
    // 88 at distance 27, over the cube's 95s at 300.
    if (distance < bestDistance) best = index, bestDistance = distance;
  }
  return best;
}

constexpr std::array<int, 16> nearestEntries = [] {
  std::array<int, 16> out{};
  for (int i = 0; i < 16; ++i) out[i] = nearestEntry(pcPalette[i]);
  return out;
}();

bool contains(const char* text, const char* part) { return text != nullptr && std::strstr(text, part) != nullptr; }

}  // namespace

ColourMode colourModeFor(const char* colorTerm, const char* term) {
  // Either argument may be null. This one must match exactly and wins over the terminal name,
  // where "256color" may stand anywhere.
  if (colorTerm != nullptr && (std::strcmp(colorTerm, "truecolor") == 0 || std::strcmp(colorTerm, "24bit") == 0)) {
    return ColourMode::truecolor;
  }
  return contains(term, "256color") ? ColourMode::indexed256 : ColourMode::ansi16;
}

int indexed256For(int pcColour) { return nearestEntries[static_cast<std::size_t>(pcColour & 0x0F)]; }

std::string sgrColour(ColourMode mode, int pcColour, bool background) {
  // The mask keeps the table indexes in range, so 16 wraps to 0.
  const int colour = pcColour & 0x0F;
  switch (mode) {
    case ColourMode::truecolor: {
      const Rgb c = pcPalette[colour];
      return std::string(background ? "48" : "38") + ";2;" + std::to_string(c.r) + ";" + std::to_string(c.g) + ";" +
             std::to_string(c.b);
    }
    case ColourMode::indexed256:
      return std::string(background ? "48" : "38") + ";5;" + std::to_string(nearestEntries[colour]);
    case ColourMode::ansi16: break;
  }
  // Never bold for brightness: the bright colours have codes of their own.
  const int base = background ? (colour < 8 ? 40 : 100) : (colour < 8 ? 30 : 90);
  // Bright blue, 9, as a foreground is 90 + 4 = 94. Like the other modes, this returns bare
  // parameters, without the escape or the final m, so a caller can join two with a semicolon.
  return std::to_string(base + ansiColour[colour & 7]);
}

}  // namespace console::platform::ansi
