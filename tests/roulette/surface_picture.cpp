/*
 * Turns the 640 by 200 graphics surface into a PNG with one bit a pixel and back, and compares it
 * with a golden picture. expectGoldenPicture takes the pixels of the surface, then either writes
 * them as the new golden file or decodes the old one and compares. The decoder takes only
 * unfiltered rows in stored blocks and answers anything else with an empty picture, which the
 * comparison reports by its size.
 */
#include "surface_picture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "png_file.hpp"

namespace roulette_testing {

namespace {

constexpr int width = 640;
constexpr int height = 200;
constexpr int rowBytes = 1 + width / 8;  // filter byte, then 8 pixels a byte
constexpr char signature[] = "\x89PNG\r\n\x1a\n";

std::uint32_t get32(const std::string& in, std::size_t at) {
  std::uint32_t v = 0;
  // PNG stores numbers high byte first. Without the cast, a byte of 0x80 or more could be negative
  // and would set all the higher bits.
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(in[at + i]);
  return v;
}

}  // namespace

Pixels surfacePixels(const console::Console& con) {
  Pixels pixels(width * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels[y * width + x] = con.pixel(x, y) == 1 ? 1 : 0;
  }
  return pixels;
}

std::string pngFromPixels(const Pixels& pixels) {
  std::string rows;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; x += 8) {
      unsigned char byte = 0;
      // The leftmost pixel goes into the top bit. Pixels must be 0 or 1, as a larger value would
      // spill into its neighbours' bits.
      for (int b = 0; b < 8; ++b) byte = static_cast<unsigned char>(byte | (pixels[y * width + x + b] << (7 - b)));
      rows += static_cast<char>(byte);
    }
  }
  return png_file::encode(width, height, 1, png_file::grey, rows);
}

Pixels pixelsFromPng(const std::string& png) {
  if (png.size() < 8 || png.compare(0, 8, std::string(signature, 8)) != 0) return {};
  std::string z;
  // A chunk is a length, a type, the data and a checksum; the 12 counts the three four-byte fields
  // around the data. The data of all IDAT chunks is joined first, since the compressed stream may
  // be split between them.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t n = get32(png, at);
    const std::string type = png.substr(at + 4, 4);
    if (at + 12 + n > png.size()) return {};
    if (type == "IDAT") z += png.substr(at + 8, n);
    at += 12 + n;
  }
  std::string raw;
  // Skips the two bytes of the zlib header.
  std::size_t at = 2;
  for (bool last = false; !last;) {
    // Bit 0 marks the last block and bits 1 and 2 give its kind, 0 for stored. Five bytes come
    // before the data: this one, the length with its low byte first, and the length's complement.
    if (at + 5 > z.size() || (z[at] & 0x06) != 0) return {};  // only stored blocks
    last = z[at] & 1;
    const std::size_t n = static_cast<unsigned char>(z[at + 1]) | (static_cast<unsigned char>(z[at + 2]) << 8);
    if (at + 5 + n > z.size()) return {};
    raw += z.substr(at + 5, n);
    at += 5 + n;
  }
  // 81 bytes for each of 200 rows, 16200 in all.
  if (raw.size() != static_cast<std::size_t>(rowBytes * height)) return {};
  Pixels pixels(width * height);
  for (int y = 0; y < height; ++y) {
    if (raw[y * rowBytes] != 0) return {};
    for (int x = 0; x < width; ++x) {
      const unsigned char byte = static_cast<unsigned char>(raw[y * rowBytes + 1 + x / 8]);
      // Pixel 10 of a row, for example, is bit 5 of the second pixel byte.
      pixels[y * width + x] = (byte >> (7 - x % 8)) & 1;
    }
  }
  return pixels;
}

void expectGoldenPicture(const console::Console& con, const std::string& relativePath) {
  const Pixels actual = surfacePixels(con);
  const std::string path = std::string(TESTS_DIR) + "/" + relativePath;
  // In this mode the golden file is replaced and nothing is compared.
  if (const char* update = std::getenv("UPDATE_GOLDEN"); update && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << pngFromPixels(actual);
    return;
  }
  std::ifstream in(path, std::ios::binary);
  // A failed ASSERT leaves only this function, not the calling test, which goes on with its next
  // line.
  ASSERT_TRUE(in.good()) << "missing golden picture " << path << " (run with UPDATE_GOLDEN=1 to create it)";
  std::stringstream text;
  text << in.rdbuf();
  const Pixels expected = pixelsFromPng(text.str());
  ASSERT_EQ(expected.size(), actual.size()) << path << " is not a picture this test wrote";
  int differing = 0;
  int firstX = -1, firstY = -1;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] == expected[i]) continue;
    if (differing++ == 0) {
      // Pixels are numbered row by row: index 48150 is x = 150, y = 75.
      firstX = static_cast<int>(i % width);
      firstY = static_cast<int>(i / width);
    }
  }
  if (differing > 0) {
    // The folders are dropped: roulette/golden/layout.png gives layout.actual.png.
    const std::string written = std::filesystem::path(relativePath).stem().string() + ".actual.png";
    std::ofstream(written, std::ios::binary) << pngFromPixels(actual);
    ADD_FAILURE() << differing << " pixels differ from " << path << ", the first at (" << firstX << ", " << firstY
                  << "); the picture drawn is in " << std::filesystem::absolute(written).string();
  }
}

}  // namespace roulette_testing
