// PNG files as the format defines them: chunks with their CRC-32, and a zlib
// stream of stored deflate blocks with its Adler-32, read back here by hand.
#include "png_file.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Reads four bytes as a big-endian number, the order PNG uses for lengths and CRCs and zlib for
// its Adler-32. The cast to unsigned char matters where char is signed: a byte such as 0x89 would
// otherwise widen to 0xFFFFFF89 and overwrite the bytes already shifted in.
std::uint32_t get32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}

struct Chunk {
  std::string type;
  std::string data;
  std::uint32_t crc;
};

// Steps over the 8-byte signature, then from chunk to chunk: 4 bytes of length, 4 of type, n of
// data and 4 of CRC, hence 12 + n. The stored CRC is only collected here; comparing it is left to
// the tests.
std::vector<Chunk> chunksOf(const std::string& png) {
  std::vector<Chunk> chunks;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t n = get32(png, at);
    chunks.push_back({png.substr(at + 4, 4), png.substr(at + 8, n), get32(png, at + 8 + n)});
    at += 12 + n;
  }
  return chunks;
}

TEST(PngFile, Crc32HasTheStandardCheckValues) {
  EXPECT_EQ(png_file::crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(png_file::crc32("IEND"), 0xAE426082u);  // the last four bytes of every PNG file
  EXPECT_EQ(png_file::crc32(""), 0u);
}

TEST(PngFile, OneGreyPixelIsTheSmallestFile) {
  const std::string png = png_file::encode(1, 1, 8, png_file::grey, std::string(1, '\0'));
  ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  const auto chunks = chunksOf(png);
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[0].type, "IHDR");
  // The explicit count keeps the zero bytes; without it the string would end at the first one and
  // be empty.
  EXPECT_EQ(chunks[0].data, std::string("\0\0\0\1\0\0\0\1\x08\0\0\0\0", 13));
  EXPECT_EQ(chunks[1].type, "IDAT");
  // zlib header, one final stored block of 2 bytes (the filter byte and the pixel), Adler-32 of those two.
  EXPECT_EQ(chunks[1].data, std::string("\x78\x01\x01\x02\x00\xfd\xff\0\0\x00\x02\x00\x01", 13));
  EXPECT_EQ(chunks[2].type, "IEND");
  EXPECT_EQ(chunks[2].data, "");
  // The CRC covers type and data but not the length field.
  for (const Chunk& c : chunks) EXPECT_EQ(c.crc, png_file::crc32(c.type + c.data)) << c.type;
  // Signature, then 12 + 13 bytes for each of IHDR and IDAT, and an IEND without data.
  EXPECT_EQ(png.size(), 8u + 25u + 25u + 12u);
}

TEST(PngFile, TheAdlerSumCoversTheFilterBytes) {
  const std::string png = png_file::encode(9, 1, 8, png_file::grey, "Wikipedia");
  const std::string z = chunksOf(png)[1].data;
  EXPECT_EQ(get32(z, z.size() - 4), 0x11E70398u);  // Adler-32 of "\0Wikipedia", as zlib computes it
}

TEST(PngFile, ALargePictureIsSplitIntoStoredBlocksThatReadBack) {
  constexpr int width = 640, height = 200;
  std::vector<std::uint32_t> pixels(width * height);
  // The multiplier makes neighbouring pixels differ, so a shifted or swapped byte shows up; pixel
  // 1, for example, becomes 0xFF9E3779.
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
  const std::string png = png_file::encodeRgb(width, height, pixels);
  const auto chunks = chunksOf(png);
  ASSERT_EQ(chunks[0].data.substr(8, 2), std::string("\x08\x02", 2)) << "8-bit RGB";
  const std::string& z = chunks[1].data;
  std::string raw;
  // Skips the two-byte zlib header.
  std::size_t at = 2;
  int blocks = 0;
  for (bool last = false; !last; ++blocks) {
    ASSERT_LE(at + 5, z.size());
    last = z[at] == 1;
    ASSERT_TRUE(z[at] == 0 || z[at] == 1) << "a stored block";
    // Deflate stores the block length low byte first, the opposite of get32.
    const std::size_t n = static_cast<unsigned char>(z[at + 1]) | (static_cast<unsigned char>(z[at + 2]) << 8);
    const std::size_t complement = static_cast<unsigned char>(z[at + 3]) | (static_cast<unsigned char>(z[at + 4]) << 8);
    EXPECT_EQ(n ^ complement, 0xFFFFu);
    // Blocks before the last must be filled to the 16-bit limit, which fixes the count checked
    // below.
    if (!last) {
      EXPECT_EQ(n, 65535u);
    }
    raw += z.substr(at + 5, n);
    at += 5 + n;
  }
  EXPECT_EQ(at + 4, z.size()) << "the Adler-32 follows the last block";
  // 200 * 1921 = 384200 bytes: five full blocks hold 327675 and the sixth the remaining 56525.
  EXPECT_EQ(blocks, 6);  // 200 rows of 1 + 1920 bytes
  ASSERT_EQ(raw.size(), static_cast<std::size_t>(height * (1 + width * 3)));
  for (int y = 0; y < height; ++y) {
    ASSERT_EQ(raw[y * (1 + width * 3)], '\0') << "row " << y << " has no filter";
    for (int x = 0; x < width; x += 97) {
      const std::size_t i = static_cast<std::size_t>(y * width + x);
      const std::size_t p = static_cast<std::size_t>(y * (1 + width * 3) + 1 + x * 3);
      const std::uint32_t rgb = (static_cast<unsigned char>(raw[p]) << 16) |
                                (static_cast<unsigned char>(raw[p + 1]) << 8) | static_cast<unsigned char>(raw[p + 2]);
      // The file holds no alpha, so the top byte of the source pixel is masked off.
      ASSERT_EQ(rgb, pixels[i] & 0xFFFFFFu) << x << ", " << y;
    }
  }
}

}  // namespace
