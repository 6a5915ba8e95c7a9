/*
 * Turns a rectangle of picture cells into a string of escape sequences that a terminal draws as an
 * image. Both sixelImage and kittyImage first scale the part with scaledPart and begin their
 * output by moving the cursor to its first cell. The sixel path then writes a palette and bands
 * six rows high; the kitty path packs the pixels as a PNG, or as deflated RGB when pngFile returns
 * nothing, and sends that as base64 in chunks. Nothing is remembered between calls, so a caller
 * that wants only the changes painted hands in the picture shown before.
 */
#include "platform/terminal/graphics_image.hpp"

#include <zlib.h>

#include <algorithm>

namespace console::platform::terminal {

namespace {

constexpr int pictureWidth = 640;
constexpr int cellPixels = 8;

// The terminal counts rows and columns from 1, so cell 0, 0 becomes "1;1".
std::string at(CellRect part) {
  return "\x1b[" + std::to_string(part.row + 1) + ";" + std::to_string(part.column + 1) + "H";
}

void appendBase64(std::string& out, const std::uint8_t* data, std::size_t size) {
  static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < size; i += 3) {
    // Bytes missing from the last group of three count as 0, and their digits become '=': the
    // single byte 0x4D gives "TQ==".
    const std::uint32_t a = data[i], b = i + 1 < size ? data[i + 1] : 0, c = i + 2 < size ? data[i + 2] : 0;
    const std::uint32_t n = a << 16 | b << 8 | c;
    out += digits[n >> 18 & 63];
    out += digits[n >> 12 & 63];
    out += i + 1 < size ? digits[n >> 6 & 63] : '=';
    out += i + 2 < size ? digits[n & 63] : '=';
  }
}

void appendSixelRun(std::string& out, char sixel, int count) {
  // The repeat form takes at least three characters, as in "!4~", so it saves space only from a
  // run of four on.
  if (count >= 4) {
    out += '!' + std::to_string(count) + sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

}  // namespace

std::vector<std::uint32_t> scaledPart(const std::vector<std::uint32_t>& picture, CellSize cell, CellRect part) {
  const int width = part.columns * cell.width, height = part.rows * cell.height;
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height);
  // Each terminal pixel takes the picture pixel it falls on, cell by cell, so
  // that cell edges stay where the picture has them.
  std::vector<int> sourceX(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) {
    // With cells 10 pixels wide and a part starting at column 2, x = 13 lies in cell 3 at offset
    // 3, so it takes picture column 24 + 3 * 8 / 10 = 26.
    sourceX[x] = (part.column + x / cell.width) * cellPixels + (x % cell.width) * cellPixels / cell.width;
  }
  for (int y = 0; y < height; ++y) {
    const int sourceY = (part.row + y / cell.height) * cellPixels + (y % cell.height) * cellPixels / cell.height;
    const std::uint32_t* row = &picture[static_cast<std::size_t>(sourceY) * pictureWidth];
    std::uint32_t* target = &out[static_cast<std::size_t>(y) * width];
    for (int x = 0; x < width; ++x) target[x] = row[sourceX[x]];
  }
  return out;
}

std::string sixelImage(const std::vector<std::uint32_t>& picture, CellSize cell, CellRect part,
                       const std::vector<std::uint32_t>* shown) {
  const int width = part.columns * cell.width, height = part.rows * cell.height;
  const std::vector<std::uint32_t> pixels = scaledPart(picture, cell, part);
  // Pixels the terminal shows already are left out (transparent): the wheel's
  // frames change a few lines each.
  std::vector<bool> paint(pixels.size(), true);
  if (shown != nullptr) {
    const std::vector<std::uint32_t> before = scaledPart(*shown, cell, part);
    // Both pictures are scaled by the same cell and part, so equal indexes mean the same terminal
    // pixel.
    for (std::size_t i = 0; i < pixels.size(); ++i) paint[i] = pixels[i] != before[i];
  }
  std::vector<std::uint32_t> colours;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // A colour's place in this list is its register number below; colours found only in pixels
    // left out get none.
    if (paint[i] && std::find(colours.begin(), colours.end(), pixels[i]) == colours.end()) colours.push_back(pixels[i]);
  }
  // Transparent where no bit is set, so that the rows of the last band below
  // the image keep what they show.
  std::string out = at(part) + "\x1bP0;1;0q\"1;1;" + std::to_string(width) + ";" + std::to_string(height);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const std::uint32_t c = colours[i];
    // Sixel colour parts run from 0 to 100, and adding 127 rounds to the nearest: 170 gives 17127
    // / 255 = 67.
    auto percent = [](std::uint32_t v) { return std::to_string((v * 100 + 127) / 255); };
    out +=
        "#" + std::to_string(i) + ";2;" + percent(c >> 16 & 255) + ";" + percent(c >> 8 & 255) + ";" + percent(c & 255);
  }
  // Each band is drawn once per colour: '$' goes back to the band's left edge for the next colour,
  // '-' goes down to the next band.
  for (int band = 0; band < height; band += 6) {
    bool first = true;
    for (std::size_t i = 0; i < colours.size(); ++i) {
      std::string line;
      char run = 0;
      int count = 0, used = 0;
      for (int x = 0; x < width; ++x) {
        int bits = 0;
        // The top row of the band is the lowest bit. The last band may be short: an image 16
        // pixels high has bands at 0, 6 and 12, the last with four rows.
        for (int k = 0; k < 6 && band + k < height; ++k) {
          const std::size_t p = static_cast<std::size_t>(band + k) * width + x;
          if (paint[p] && pixels[p] == colours[i]) bits |= 1 << k;
        }
        used |= bits;
        // '?' stands for no bits and '~' for all six, 63 being added to the bits.
        const char sixel = static_cast<char>('?' + bits);
        // run starts as 0, which no sixel equals, so the first column opens a new run, and the
        // count of 0 keeps the empty one from being written.
        if (sixel == run) {
          ++count;
        } else {
          if (count) appendSixelRun(line, run, count);
          run = sixel, count = 1;
        }
      }
      // A colour absent from this band writes nothing and leaves first as it is, so '$' stands
      // only between colours that were written.
      if (!used) continue;
      if (run != '?') appendSixelRun(line, run, count);  // blank at the end of a line is left out
      if (!first) out += '$';
      out += "#" + std::to_string(i) + line;
      first = false;
    }
    if (band + 6 < height) out += '-';
  }
  out += "\x1b\\";
  return out;
}

std::string pngFile(const std::vector<std::uint32_t>& pixels, int width, int height) {
  // A palette of the colours used (the graphics screen has two), at 1, 2 or 4
  // bits a pixel; deflated.
  std::vector<std::uint32_t> palette;
  for (const std::uint32_t p : pixels) {
    if (std::find(palette.begin(), palette.end(), p) == palette.end()) palette.push_back(p);
    // The empty string at the 17th colour is what sends kittyImage to its RGB form.
    if (palette.size() > 16) return {};
  }
  const int depth = palette.size() <= 2 ? 1 : (palette.size() <= 4 ? 2 : 4);
  // Rows start on a whole byte, so the bits are rounded up: 10 pixels at depth 1 take 2 bytes.
  const std::size_t rowBytes = (static_cast<std::size_t>(width) * depth + 7) / 8;
  std::vector<std::uint8_t> raw((rowBytes + 1) * height, 0);  // each row: filter 0, then the indexes
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = &raw[(rowBytes + 1) * y + 1];
    for (int x = 0; x < width; ++x) {
      const auto index = static_cast<unsigned>(
          std::find(palette.begin(), palette.end(), pixels[static_cast<std::size_t>(y) * width + x]) - palette.begin());
      const int bit = x * depth;
      // The leftmost pixel takes the highest bits: at depth 2, index 3 at x = 1 is shifted by 8 -
      // 2 - 2 = 4 and sets 0x30. The OR relies on raw starting as zeros.
      row[bit / 8] |= static_cast<std::uint8_t>(index << (8 - depth - bit % 8));
    }
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packedSize);
  // packedSize goes in as the room available and comes back as the bytes written, hence the resize
  // after it.
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return {};
  packed.resize(packedSize);

  std::string out = "\x89PNG\r\n\x1a\n";
  // The length counts the data alone, while the checksum covers type and data, so these two are
  // joined first. Both numbers go highest byte first.
  auto chunk = [&out](const char* type, const std::vector<std::uint8_t>& data) {
    const auto size = static_cast<std::uint32_t>(data.size());
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(size >> shift & 255);
    std::string body(type, 4);
    body.append(data.begin(), data.end());
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
    out += body;
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(crc >> shift & 255);
  };
  std::vector<std::uint8_t> header;
  for (const std::uint32_t v : {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)}) {
    for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<std::uint8_t>(v >> shift));
  }
  header.insert(header.end(), {static_cast<std::uint8_t>(depth), 3, 0, 0, 0});  // palette colours, no interlace
  chunk("IHDR", header);
  std::vector<std::uint8_t> colours;
  for (const std::uint32_t c : palette) {
    colours.insert(colours.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                                   static_cast<std::uint8_t>(c)});
  }
  // PNG needs the palette before the pixel data, in the order the indexes were given out.
  chunk("PLTE", colours);
  chunk("IDAT", packed);
  chunk("IEND", {});
  return out;
}

std::string kittyImage(const std::vector<std::uint32_t>& picture, CellSize cell, CellRect part, int id) {
  const int width = part.columns * cell.width, height = part.rows * cell.height;
  const std::vector<std::uint32_t> pixels = scaledPart(picture, cell, part);
  // A PNG of few colours is the smallest; RGB (deflated) where there are many.
  std::string payload;
  std::string format = ",f=100";
  const std::string png = pngFile(pixels, width, height);
  if (!png.empty()) {
    appendBase64(payload, reinterpret_cast<const std::uint8_t*>(png.data()), png.size());
  } else {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(pixels.size() * 3);
    for (const std::uint32_t p : pixels) {
      rgb.push_back(static_cast<std::uint8_t>(p >> 16));
      rgb.push_back(static_cast<std::uint8_t>(p >> 8));
      rgb.push_back(static_cast<std::uint8_t>(p));
    }
    uLongf packedSize = compressBound(static_cast<uLong>(rgb.size()));
    std::vector<std::uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, rgb.data(), static_cast<uLong>(rgb.size()), 6);
    appendBase64(payload, packed.data(), packedSize);
    // Tells the terminal that the payload is 24-bit RGB, zlib-compressed, instead of a PNG.
    format = ",f=24,o=z";
  }
  // Sent in chunks of 4096; the cursor stays where it was put (C=1).
  std::string out = at(part);
  constexpr std::size_t chunk = 4096;
  // 4096 is a multiple of 4, so no base64 group is split. A payload of 10000 characters goes out
  // as 4096, 4096 and 1808, with m=1, m=1 and m=0.
  for (std::size_t i = 0; i < payload.size() || i == 0; i += chunk) {
    const bool more = i + chunk < payload.size();
    out += "\x1b_G";
    // Format, size and id go with the first chunk only; the later ones carry just m and their
    // data.
    if (i == 0) {
      out += "a=T" + format + ",s=" + std::to_string(width) + ",v=" + std::to_string(height) +
             ",i=" + std::to_string(id) + ",C=1,q=2,";
    }
    out += more ? "m=1;" : "m=0;";
    out.append(payload, i, std::min(chunk, payload.size() - std::min(i, payload.size())));
    out += "\x1b\\";
  }
  return out;
}

}  // namespace console::platform::terminal
