// The graphics screen sent as an image, decoded back to pixels (kitty's base64
// of deflated RGB; sixel through libsixel's sixel2png) and set beside the window's picture
// of the same screen, scaled to the terminal's cells.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "image_decoding.hpp"
#include "platform/picture_painter.hpp"
#include "platform/terminal/graphics_image.hpp"
#include "surface_frame.hpp"

namespace {

using namespace console::platform;
using namespace console::platform::terminal;
using namespace terminal_testing;

// Lines across, down and slanting, and a dotted block.
SurfaceFrame knownScreen() {
  SurfaceFrame s;
  for (int x = 0; x < 640; ++x) s.pixels[13 * 640 + x] = 1;
  for (int y = 0; y < 200; ++y) s.pixels[y * 640 + 600] = 1, s.pixels[y * 640 + (y * 3) % 640] = 1;
  for (int y = 150; y < 190; y += 3) {
    for (int x = 100; x < 300; x += 2) s.pixels[y * 640 + x] = 1;
  }
  return s;
}

// The window's picture with its 1-bit glyph text drawn in.
std::vector<std::uint32_t> windowPicture(const SurfaceFrame& s) { return composePicture(s.frame(), true); }

TEST(GraphicsImage, KittyAndSixelShowTheWindowsPictureScaledToTheCells) {
  const SurfaceFrame screen = knownScreen();
  const std::vector<std::uint32_t> picture = windowPicture(screen);
  for (const CellSize cell : {CellSize{8, 16}, CellSize{10, 20}, CellSize{9, 17}}) {
    for (const CellRect part : {CellRect{}, CellRect{30, 5, 20, 12}}) {
      const std::string name = std::to_string(cell.width) + "x" + std::to_string(cell.height) + " part at " +
                               std::to_string(part.column) + "," + std::to_string(part.row);
      const std::string kitty = kittyImage(picture, cell, part, 7);
      EXPECT_EQ(kitty.find("\x1b[" + std::to_string(part.row + 1) + ";" + std::to_string(part.column + 1) + "H"), 0u);
      const Image fromKitty = decodeKitty(kitty);
      EXPECT_EQ(fromKitty.width, part.columns * cell.width) << name;
      EXPECT_EQ(fromKitty.height, part.rows * cell.height) << name;
      expectPicture(fromKitty, picture, cell, part, ("kitty " + name).c_str());
      const std::string sixel = sixelImage(picture, cell, part);
      EXPECT_EQ(sixel.find("\x1b[" + std::to_string(part.row + 1) + ";" + std::to_string(part.column + 1) + "H"), 0u);
      const Image fromSixel = decodeSixel(sixel);
      EXPECT_EQ(fromSixel.width, part.columns * cell.width) << name;
      EXPECT_EQ(fromSixel.height, part.rows * cell.height) << name;
      expectPicture(fromSixel, picture, cell, part, ("sixel " + name).c_str());
    }
  }
}

}  // namespace
