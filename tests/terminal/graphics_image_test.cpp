// The graphics screen sent as an image, decoded back to pixels (kitty's base64
// RGB; sixel through libsixel's sixel2png) and set beside the window's picture
// of the same screen, scaled to the terminal's cells.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/terminal/graphics_image.hpp"
#include "platform/window/window_picture.hpp"

namespace {

using namespace console::platform;
using namespace console::platform::terminal;

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB
};

// A graphics screen: lines, a box, text cells and the cursor.
struct Screen {
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(640 * 200, 0);
  std::vector<std::int16_t> text = std::vector<std::int16_t>(2000, -1);
  DisplayFrame frame() const {
    DisplayFrame f;
    f.mode = console::ScreenMode::graphics;
    f.pixels = pixels.data();
    f.cellText = text.data();
    f.cursorVisible = true;
    f.cursorRow = 12, f.cursorColumn = 40;
    return f;
  }
};

Screen knownScreen() {
  Screen s;
  for (int x = 0; x < 640; ++x) s.pixels[13 * 640 + x] = 1;
  for (int y = 0; y < 200; ++y) s.pixels[y * 640 + 600] = 1, s.pixels[y * 640 + (y * 3) % 640] = 1;
  for (int y = 150; y < 190; y += 3) {
    for (int x = 100; x < 300; x += 2) s.pixels[y * 640 + x] = 1;
  }
  return s;
}

// The window's picture with its 1-bit glyph text drawn in.
std::vector<std::uint32_t> windowPicture(const Screen& s) { return window::composePicture(s.frame(), true); }

std::string base64Decode(std::string_view text) {
  std::string out;
  int bits = 0, value = 0;
  for (const char c : text) {
    int d = -1;
    if (c >= 'A' && c <= 'Z') d = c - 'A';
    if (c >= 'a' && c <= 'z') d = c - 'a' + 26;
    if (c >= '0' && c <= '9') d = c - '0' + 52;
    if (c == '+') d = 62;
    if (c == '/') d = 63;
    if (d < 0) continue;
    value = value << 6 | d;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>(value >> bits & 255);
    }
  }
  return out;
}

// The kitty commands' keys and the joined payload.
Image decodeKitty(const std::string& bytes) {
  Image image;
  std::string payload;
  std::size_t at = 0;
  while ((at = bytes.find("\x1b_G", at)) != std::string::npos) {
    const std::size_t semicolon = bytes.find(';', at), end = bytes.find("\x1b\\", at);
    const std::string keys = bytes.substr(at + 3, semicolon - at - 3);
    for (const char* key : {"s=", "v="}) {
      const std::size_t k = keys.find(key);
      if (k != std::string::npos) (key[0] == 's' ? image.width : image.height) = std::atoi(keys.c_str() + k + 2);
    }
    EXPECT_NE(keys.find("m="), std::string::npos);
    payload += bytes.substr(semicolon + 1, end - semicolon - 1);
    at = end;
  }
  const std::string rgb = base64Decode(payload);
  EXPECT_EQ(rgb.size(), static_cast<std::size_t>(image.width) * image.height * 3);
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    image.pixels.push_back(static_cast<std::uint8_t>(rgb[i]) << 16 | static_cast<std::uint8_t>(rgb[i + 1]) << 8 |
                           static_cast<std::uint8_t>(rgb[i + 2]));
  }
  return image;
}

Image readPng(const std::string& path) {
  Image image;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return image;
  png.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) return image;
  image.width = static_cast<int>(png.width), image.height = static_cast<int>(png.height);
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) image.pixels.push_back(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
  return image;
}

Image decodeSixel(const std::string& bytes) {
  char dir[] = "/tmp/sixel-test-XXXXXX";
  const std::string base = ::mkdtemp(dir);
  // The image itself, without the cursor move before it.
  std::ofstream(base + "/in.six", std::ios::binary) << bytes.substr(bytes.find("\x1bP"));
  const std::string command = "sixel2png -i " + base + "/in.six -o " + base + "/out.png";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  Image image = readPng(base + "/out.png");
  std::remove((base + "/in.six").c_str());
  std::remove((base + "/out.png").c_str());
  ::rmdir(base.c_str());
  return image;
}

// A cell's 8 pixels spread over its n terminal pixels: pixel k covers those
// from k n / 8 (rounded up) to before (k + 1) n / 8 (rounded up); its middle one.
int middle(int k, int n) {
  const int first = (k * n + 7) / 8, end = ((k + 1) * n + 7) / 8;
  return (first + end - 1) / 2;
}

// Every picture pixel, at the middle of where it lands in the terminal's cells.
void expectPicture(const Image& image, const std::vector<std::uint32_t>& picture, CellSize cell, CellRect part,
                   const char* what) {
  ASSERT_EQ(image.width, part.columns * cell.width) << what;
  ASSERT_EQ(image.height, part.rows * cell.height) << what;
  int wrong = 0;
  for (int y = 0; y < part.rows * 8; ++y) {
    for (int x = 0; x < part.columns * 8; ++x) {
      const int tx = (x / 8) * cell.width + middle(x % 8, cell.width);
      const int ty = (y / 8) * cell.height + middle(y % 8, cell.height);
      const std::uint32_t want = picture[(part.row * 8 + y) * 640 + part.column * 8 + x] & 0xFFFFFF;
      if (image.pixels[ty * image.width + tx] != want && ++wrong < 5) {
        ADD_FAILURE() << what << ": picture pixel " << x << "," << y << " shows " << std::hex
                      << image.pixels[ty * image.width + tx] << " wanted " << want;
      }
    }
  }
  EXPECT_EQ(wrong, 0) << what;
}

TEST(GraphicsImage, KittyAndSixelShowTheWindowsPictureScaledToTheCells) {
  const Screen screen = knownScreen();
  const std::vector<std::uint32_t> picture = windowPicture(screen);
  for (const CellSize cell : {CellSize{8, 16}, CellSize{10, 20}, CellSize{9, 17}}) {
    for (const CellRect part : {CellRect{}, CellRect{30, 5, 20, 12}}) {
      const std::string name = std::to_string(cell.width) + "x" + std::to_string(cell.height) + " part at " +
                               std::to_string(part.column) + "," + std::to_string(part.row);
      const std::string kitty = kittyImage(picture, cell, part, 7);
      EXPECT_EQ(kitty.find("\x1b[" + std::to_string(part.row + 1) + ";" + std::to_string(part.column + 1) + "H"), 0u);
      expectPicture(decodeKitty(kitty), picture, cell, part, ("kitty " + name).c_str());
      const std::string sixel = sixelImage(picture, cell, part);
      EXPECT_EQ(sixel.find("\x1b[" + std::to_string(part.row + 1) + ";" + std::to_string(part.column + 1) + "H"), 0u);
      expectPicture(decodeSixel(sixel), picture, cell, part, ("sixel " + name).c_str());
    }
  }
}

}  // namespace
