#include "platform/terminal/graphics_image.hpp"

#include <algorithm>

namespace console::platform::terminal {

namespace {

constexpr int pictureWidth = 640;
constexpr int cellPixels = 8;

std::string at(CellRect part) {
  return "\x1b[" + std::to_string(part.row + 1) + ";" + std::to_string(part.column + 1) + "H";
}

void appendBase64(std::string& out, const std::uint8_t* data, std::size_t size) {
  static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < size; i += 3) {
    const std::uint32_t a = data[i], b = i + 1 < size ? data[i + 1] : 0, c = i + 2 < size ? data[i + 2] : 0;
    const std::uint32_t n = a << 16 | b << 8 | c;
    out += digits[n >> 18 & 63];
    out += digits[n >> 12 & 63];
    out += i + 1 < size ? digits[n >> 6 & 63] : '=';
    out += i + 2 < size ? digits[n & 63] : '=';
  }
}

void appendSixelRun(std::string& out, char sixel, int count) {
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

std::string sixelImage(const std::vector<std::uint32_t>& picture, CellSize cell, CellRect part) {
  const int width = part.columns * cell.width, height = part.rows * cell.height;
  const std::vector<std::uint32_t> pixels = scaledPart(picture, cell, part);
  std::vector<std::uint32_t> colours;
  for (const std::uint32_t p : pixels) {
    if (std::find(colours.begin(), colours.end(), p) == colours.end()) colours.push_back(p);
  }
  // Transparent where no bit is set, so that the rows of the last band below
  // the image keep what they show; every pixel of the image itself is painted.
  std::string out = at(part) + "\x1bP0;1;0q\"1;1;" + std::to_string(width) + ";" + std::to_string(height);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const std::uint32_t c = colours[i];
    auto percent = [](std::uint32_t v) { return std::to_string((v * 100 + 127) / 255); };
    out += "#" + std::to_string(i) + ";2;" + percent(c >> 16 & 255) + ";" + percent(c >> 8 & 255) + ";" +
           percent(c & 255);
  }
  for (int band = 0; band < height; band += 6) {
    bool first = true;
    for (std::size_t i = 0; i < colours.size(); ++i) {
      std::string line;
      char run = 0;
      int count = 0, used = 0;
      for (int x = 0; x < width; ++x) {
        int bits = 0;
        for (int k = 0; k < 6 && band + k < height; ++k) {
          if (pixels[static_cast<std::size_t>(band + k) * width + x] == colours[i]) bits |= 1 << k;
        }
        used |= bits;
        const char sixel = static_cast<char>('?' + bits);
        if (sixel == run) {
          ++count;
        } else {
          if (count) appendSixelRun(line, run, count);
          run = sixel, count = 1;
        }
      }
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

std::string kittyImage(const std::vector<std::uint32_t>& picture, CellSize cell, CellRect part, int id) {
  const int width = part.columns * cell.width, height = part.rows * cell.height;
  const std::vector<std::uint32_t> pixels = scaledPart(picture, cell, part);
  std::vector<std::uint8_t> rgb;
  rgb.reserve(pixels.size() * 3);
  for (const std::uint32_t p : pixels) {
    rgb.push_back(static_cast<std::uint8_t>(p >> 16));
    rgb.push_back(static_cast<std::uint8_t>(p >> 8));
    rgb.push_back(static_cast<std::uint8_t>(p));
  }
  std::string payload;
  appendBase64(payload, rgb.data(), rgb.size());
  // Sent in chunks of 4096; the cursor stays where it was put (C=1).
  std::string out = at(part);
  constexpr std::size_t chunk = 4096;
  for (std::size_t i = 0; i < payload.size() || i == 0; i += chunk) {
    const bool more = i + chunk < payload.size();
    out += "\x1b_G";
    if (i == 0) {
      out += "a=T,f=24,s=" + std::to_string(width) + ",v=" + std::to_string(height) + ",i=" + std::to_string(id) +
             ",C=1,q=2,";
    }
    out += more ? "m=1;" : "m=0;";
    out.append(payload, i, std::min(chunk, payload.size() - std::min(i, payload.size())));
    out += "\x1b\\";
  }
  return out;
}

}  // namespace console::platform::terminal
