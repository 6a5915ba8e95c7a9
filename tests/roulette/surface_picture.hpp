// The graphics surface as a two-colour PNG picture, for golden pictures that
// can be looked at: written uncompressed, so that it is also read back here.
#pragma once

#include <string>
#include <vector>

#include "console/console.hpp"

namespace roulette_testing {

// 640 x 200 pixels, 0 or 1, row by row.
using Pixels = std::vector<unsigned char>;

Pixels surfacePixels(const console::Console& con);
std::string pngFromPixels(const Pixels& pixels);
// Reads back a picture written by pngFromPixels; empty when it is not one.
Pixels pixelsFromPng(const std::string& png);

// Compares the surface with TESTS_DIR/relativePath (UPDATE_GOLDEN=1 writes it).
// On a difference the picture drawn is written to the working directory.
void expectGoldenPicture(const console::Console& con, const std::string& relativePath);

}  // namespace roulette_testing
