// Images as a terminal that shows them would: kitty's payloads (PNG or
// deflated RGB in base64), sixel (through libsixel's sixel2png, or painted
// onto what is there by a small decoder of our own), set beside a picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal/graphics_image.hpp"

namespace terminal_testing {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB
};

// One kitty image's commands (a=T and its chunks).
Image decodeKitty(const std::string& bytes);
// One sixel image (from its DCS on) through sixel2png.
Image decodeSixel(const std::string& bytes);
// Paints one sixel image (from its DCS on) onto the canvas at pixel (x, y):
// set bits in their colour, clear bits leave the canvas as it is.
void paintSixel(Image& canvas, int x, int y, const std::string& bytes);

// Every picture pixel (640 x 200, the part given of it), at the middle of
// where it lands in the terminal's cells, is the image's pixel there; the
// image is at least the part's size.
void expectPicture(const Image& image, const std::vector<std::uint32_t>& picture,
                   console::platform::terminal::CellSize cell, console::platform::terminal::CellRect part,
                   const char* what);

}  // namespace terminal_testing
