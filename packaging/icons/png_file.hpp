// PNG files written without a compression library: the image data goes into
// stored (uncompressed) deflate blocks, with the checksums worked out here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace png_file {

// Standard PNG colour types.
inline constexpr int grey = 0;
inline constexpr int rgb = 2;
inline constexpr int rgba = 6;

// A whole PNG file. rows holds height rows of packed samples, each
// (width x bitDepth x channels + 7) / 8 bytes, top row first.
std::string encode(int width, int height, int bitDepth, int colourType, const std::string& rows);

// 0xAARRGGBB pixels, row by row, as an 8-bit RGB file (alpha dropped).
std::string encodeRgb(int width, int height, const std::vector<std::uint32_t>& pixels);

// The same with their alpha, as an 8-bit RGBA file (straight, not premultiplied).
std::string encodeRgba(int width, int height, const std::vector<std::uint32_t>& pixels);

// The CRC-32 of PNG chunks (and of zip and gzip).
std::uint32_t crc32(const std::string& data);

}  // namespace png_file
