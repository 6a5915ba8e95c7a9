// Part of the 640 x 200 picture as an image for the terminal, scaled so that
// each 8 x 8 cell of the picture covers one terminal cell exactly: as sixel
// or as the kitty graphics protocol, placed at the part's first cell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace console::platform::terminal {

struct CellSize {
  int width = 0, height = 0;  // pixels of one terminal cell
};

// Cells of the 80 x 25 grid, 0-based.
struct CellRect {
  int column = 0, row = 0, columns = 80, rows = 25;
};

// The part's pixels at the terminal's scale, 0xAARRGGBB row by row.
std::vector<std::uint32_t> scaledPart(const std::vector<std::uint32_t>& picture, CellSize cell, CellRect part);

// With the picture the terminal shows given, only the pixels that differ from it are painted.
std::string sixelImage(const std::vector<std::uint32_t>& picture, CellSize cell, CellRect part,
                       const std::vector<std::uint32_t>* shown = nullptr);

// The pixels as a PNG file with a palette, or nothing for more than 16 colours.
std::string pngFile(const std::vector<std::uint32_t>& pixels, int width, int height);

// The image gets the id given; the terminal answers nothing.
std::string kittyImage(const std::vector<std::uint32_t>& picture, CellSize cell, CellRect part, int id);

}  // namespace console::platform::terminal
