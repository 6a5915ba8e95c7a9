/*
 * Packs pixels into a PNG held in a string, without compressing them. encodeRgb and encodeRgba lay
 * the pixels out as bytes, and encode adds the filter bytes and the header and wraps it all in
 * chunks. The image data goes through storedZlib, so the result is slightly larger than the raw
 * rows. Two checksums are involved: CRC-32 for each chunk and Adler-32 for the zlib stream.
 */
#include "png_file.hpp"

#include <algorithm>
#include <array>

namespace png_file {

namespace {

// PNG and the zlib trailer want the highest byte first, the reverse of the lengths inside the
// stored blocks.
void put32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void putChunk(std::string& out, const std::string& type, const std::string& data) {
  // The length covers the data alone, while the checksum below also takes in the type.
  put32(out, static_cast<std::uint32_t>(data.size()));
  out += type + data;
  put32(out, crc32(type + data));
}

std::uint32_t adler32(const std::string& data) {
  std::uint32_t a = 1, b = 0;
  for (unsigned char byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

// A zlib stream of stored blocks, each at most 65535 bytes.
std::string storedZlib(const std::string& raw) {
  std::string z = "\x78\x01";
  std::size_t at = 0;
  // The body runs at least once, so that empty input still gets the final block the stream must
  // end with. A 640 x 200 RGB picture has 384200 bytes with its filter bytes and takes six blocks,
  // the last of 56525.
  do {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    // 1 marks the last block; a reader stops there.
    z += static_cast<char>(at + n == raw.size() ? 1 : 0);
    z += static_cast<char>(n & 0xFF);
    z += static_cast<char>(n >> 8);
    // The length is repeated with its bits inverted, as the format requires for stored blocks.
    z += static_cast<char>(~n & 0xFF);
    z += static_cast<char>((~n >> 8) & 0xFF);
    z += raw.substr(at, n);
    at += n;
  } while (at < raw.size());
  // Taken over the raw bytes, without the block headers.
  put32(z, adler32(raw));
  return z;
}

int channels(int colourType) {
  switch (colourType) {
    case rgb: return 3;
    case rgba: return 4;
    default: return 1;
  }
}

}  // namespace

std::uint32_t crc32(const std::string& data) {
  // Built on the first call and kept for later ones.
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char byte : data) c = table[(c ^ byte) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// rows must hold height rows of rowBytes each with no gaps between them; substr throws if a row
// starts past the end.
std::string encode(int width, int height, int bitDepth, int colourType, const std::string& rows) {
  // Rounds up to whole bytes: 10 pixels of one bit in one channel take 2.
  const std::size_t rowBytes = (static_cast<std::size_t>(width) * bitDepth * channels(colourType) + 7) / 8;
  std::string filtered;
  for (int y = 0; y < height; ++y) {
    filtered += '\0';  // no filter
    filtered += rows.substr(y * rowBytes, rowBytes);
  }
  std::string header;
  put32(header, static_cast<std::uint32_t>(width));
  put32(header, static_cast<std::uint32_t>(height));
  header += static_cast<char>(bitDepth);
  header += static_cast<char>(colourType);
  header += std::string(3, '\0');  // deflate, standard filters, no interlace
  // The length is given, so exactly these 8 signature bytes are taken.
  std::string png("\x89PNG\r\n\x1a\n", 8);
  putChunk(png, "IHDR", header);
  putChunk(png, "IDAT", storedZlib(filtered));
  putChunk(png, "IEND", "");
  return png;
}

std::string encodeRgb(int width, int height, const std::vector<std::uint32_t>& pixels) {
  std::string rows;
  rows.reserve(pixels.size() * 3);
  // Alpha is left out, so a see-through pixel shows its plain colour.
  for (std::uint32_t p : pixels) {
    rows += static_cast<char>((p >> 16) & 0xFF);
    rows += static_cast<char>((p >> 8) & 0xFF);
    rows += static_cast<char>(p & 0xFF);
  }
  return encode(width, height, 8, rgb, rows);
}

std::string encodeRgba(int width, int height, const std::vector<std::uint32_t>& pixels) {
  std::string rows;
  rows.reserve(pixels.size() * 4);
  for (std::uint32_t p : pixels) {
    rows += static_cast<char>((p >> 16) & 0xFF);
    rows += static_cast<char>((p >> 8) & 0xFF);
    rows += static_cast<char>(p & 0xFF);
    // Alpha moves from the top byte of the pixel to the last of its four bytes, the order PNG
    // uses.
    rows += static_cast<char>(p >> 24);
  }
  return encode(width, height, 8, rgba, rows);
}

}  // namespace png_file
