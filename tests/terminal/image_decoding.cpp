/*
 * Turns terminal graphics output back into pixels, so that a test can compare them with the
 * picture that was drawn. Kitty payloads are joined, base64-decoded and read as PNG or raw RGB;
 * sixel goes through sixel2png and the same PNG reader, or is painted onto an existing canvas. The
 * decoders fill an Image with rows packed from the top left, and expectPicture samples it. Bad
 * input shows up as test failures or an empty Image, not as exceptions.
 */
#include "image_decoding.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

namespace terminal_testing {

using namespace console::platform::terminal;

namespace {

// Collects six bits a character and emits a byte once eight are held. For "TWE=", T and W give 19
// << 6 | 22 = 1238 with 12 bits held; 1238 >> 4 is 77, 'M'.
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
    // Padding and other characters outside the alphabet add no bits.
    if (d < 0) continue;
    value = value << 6 | d;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      // Bits already emitted stay in value above the new byte; the mask cuts them off.
      out += static_cast<char>(value >> bits & 255);
    }
  }
  return out;
}

Image pngFromMemory(const std::string& bytes) {
  Image image;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  // Failure here or in the second read returns a 0 x 0 image, since the size is set only after
  // both succeed.
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return image;
  // The format must be set between the two reads: the buffer size and the conversion both depend
  // on it.
  png.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) return image;
  image.width = static_cast<int>(png.width), image.height = static_cast<int>(png.height);
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
    image.pixels.push_back(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
  return image;
}

}  // namespace

// The kitty commands' keys and the joined payload: a PNG file (f=100), or RGB
// (f=24), deflated with o=z.
Image decodeKitty(const std::string& bytes) {
  Image image;
  std::string payload, first;
  std::size_t at = 0;
  while ((at = bytes.find("\x1b_G", at)) != std::string::npos) {
    const std::size_t semicolon = bytes.find(';', at), end = bytes.find("\x1b\\", at);
    const std::string keys = bytes.substr(at + 3, semicolon - at - 3);
    // Only the first chunk's keys describe the image; later ones just add payload.
    if (first.empty()) first = keys;
    EXPECT_NE(keys.find("m="), std::string::npos);
    payload += bytes.substr(semicolon + 1, end - semicolon - 1);
    at = end;
  }
  // Gives -1 for a missing key; atoi stops at the comma after the number.
  auto key = [&first](const std::string& name) {
    const std::size_t k = first.find(name + "=");
    return k == std::string::npos ? -1 : std::atoi(first.c_str() + k + name.size() + 1);
  };
  std::string data = base64Decode(payload);
  if (key("f") == 100) {
    image = pngFromMemory(data);
  } else {
    EXPECT_EQ(key("f"), 24);
    image.width = key("s"), image.height = key("v");
    if (first.find("o=z") != std::string::npos) {
      // zlib needs the output's capacity beforehand, so it comes from the declared size at three
      // bytes a pixel.
      std::string inflated(static_cast<std::size_t>(image.width) * image.height * 3, '\0');
      uLongf size = inflated.size();
      EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &size,
                           reinterpret_cast<const Bytef*>(data.data()), data.size()),
                Z_OK);
      data = inflated;
    }
    for (std::size_t i = 0; i + 2 < data.size(); i += 3) {
      // char may be signed: without the casts, a byte of 0x80 or more would sign-extend over the
      // other channels.
      image.pixels.push_back(static_cast<std::uint8_t>(data[i]) << 16 | static_cast<std::uint8_t>(data[i + 1]) << 8 |
                             static_cast<std::uint8_t>(data[i + 2]));
    }
  }
  // For a PNG this checks the file's own size against the keys, so s and v are required there too.
  EXPECT_EQ(image.width, key("s"));
  EXPECT_EQ(image.height, key("v"));
  return image;
}

Image decodeSixel(const std::string& bytes) {
  const testing_support::TempFolder folder("sixel-test");
  const std::string base = folder.string();
  // The image itself, without the cursor move before it.
  std::ofstream(base + "/in.six", std::ios::binary) << bytes.substr(bytes.find("\x1bP"));
  // The temporary stream above closes at the end of its statement, so the file is complete before
  // sixel2png opens it.
  const std::string command = "sixel2png -i " + base + "/in.six -o " + base + "/out.png";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream png(base + "/out.png", std::ios::binary);
  Image image = pngFromMemory(std::string((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>()));
  return image;
}

namespace {

// A cell's 8 pixels spread over its n terminal pixels: pixel k covers those
// from k n / 8 (rounded up) to before (k + 1) n / 8 (rounded up); its middle one.
int middle(int k, int n) {
  // With n = 16, k = 3 covers 6 to before 8, and the middle rounds down to 6.
  const int first = (k * n + 7) / 8, end = ((k + 1) * n + 7) / 8;
  return (first + end - 1) / 2;
}

}  // namespace

// Every picture pixel, at the middle of where it lands in the terminal's cells.
void expectPicture(const Image& image, const std::vector<std::uint32_t>& picture, CellSize cell, CellRect part,
                   const char* what) {
  // A failed assert returns at once, before the loops index an image that is too small.
  ASSERT_GE(image.width, part.columns * cell.width) << what;
  ASSERT_GE(image.height, part.rows * cell.height) << what;
  int wrong = 0;
  for (int y = 0; y < part.rows * 8; ++y) {
    for (int x = 0; x < part.columns * 8; ++x) {
      const int tx = (x / 8) * cell.width + middle(x % 8, cell.width);
      const int ty = (y / 8) * cell.height + middle(y % 8, cell.height);
      // The part is in cells of 8 x 8 picture pixels: for row 2, column 3, x = 1, y = 0 reads
      // index 16 * 640 + 24 + 1 = 10265. The mask drops the top byte, which Image leaves zero.
      const std::uint32_t want = picture[(part.row * 8 + y) * 640 + part.column * 8 + x] & 0xFFFFFF;
      // Only the first four mismatches are printed; the rest are just counted.
      if (image.pixels[ty * image.width + tx] != want && ++wrong < 5) {
        ADD_FAILURE() << what << ": picture pixel " << x << "," << y << " shows " << std::hex
                      << image.pixels[ty * image.width + tx] << " wanted " << want;
      }
    }
  }
  EXPECT_EQ(wrong, 0) << what;
}

void paintSixel(Image& canvas, int x0, int y0, const std::string& bytes) {
  std::size_t at = bytes.find("\x1bP");
  ASSERT_NE(at, std::string::npos);
  at = bytes.find('q', at) + 1;
  std::vector<std::uint32_t> registers(256, 0);
  std::uint32_t colour = 0;
  int x = 0, y = 0;
  // Advances i past the digits and gives 0 if there are none.
  auto number = [&](std::size_t& i) {
    int n = 0;
    while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') n = n * 10 + (bytes[i++] - '0');
    return n;
  };
  auto put = [&](char c, int count) {
    // The lowest bit is the top row of six: 'A' is 2, so only the second row is painted.
    const int bits = c - '?';
    for (int n = 0; n < count; ++n, ++x) {
      for (int k = 0; k < 6; ++k) {
        const int px = x0 + x, py = y0 + y + k;
        // Pixels past the right or bottom edge are clipped, while x still advances.
        if ((bits >> k & 1) && px < canvas.width && py < canvas.height) canvas.pixels[py * canvas.width + px] = colour;
      }
    }
  };
  std::size_t i = at;
  while (i < bytes.size() && bytes[i] != '\x1b') {
    const char c = bytes[i];
    if (c == '"') {  // raster attributes
      ++i;
      for (int k = 0; k < 4; ++k) {
        // Read only to step over them; the canvas sets the size.
        number(i);
        if (bytes[i] == ';') ++i;
      }
    } else if (c == '#') {
      ++i;
      const int index = number(i);
      // With parameters the register is defined and then selected; a bare number only selects.
      // "#3;2;100;0;50" sets register 3 to 0xFF0080, as 50% rounds to 128.
      if (bytes[i] == ';') {
        ++i;
        const int system = number(i);
        EXPECT_EQ(system, 2) << "colours in RGB percentages";
        int rgb[3] = {};
        for (int& v : rgb) {
          ++i;  // the ';'
          v = number(i);
        }
        auto level = [](int percent) { return static_cast<std::uint32_t>((percent * 255 + 50) / 100); };
        registers[index] = level(rgb[0]) << 16 | level(rgb[1]) << 8 | level(rgb[2]);
      }
      colour = registers[index];
    } else if (c == '!') {
      ++i;
      const int count = number(i);
      put(bytes[i++], count);
    } else if (c == '$') {
      // Back to the left edge of the same band, so another colour can be laid over it.
      x = 0, ++i;
    } else if (c == '-') {
      x = 0, y += 6, ++i;
    } else if (c >= '?' && c <= '~') {
      put(c, 1), ++i;
    } else {
      ++i;
    }
  }
}

}  // namespace terminal_testing
