/*
 * Draws an icon by taking several samples in each of its pixels and averaging them. Each part
 * first becomes a layer that holds just its wanted picture pixels, thickened where asked.
 * drawEmblem then tests every sample against the rounded tile and looks it up in the layers whose
 * boxes contain it, a later part covering an earlier one. The layers refer to the parts and their
 * source images, so both must outlive the drawing. glyphImage and partOf prepare the images and
 * parts that go in.
 */
#include "emblem.hpp"

#include <algorithm>
#include <cmath>

namespace game_icon {

namespace {

constexpr int samples = 4;  // per icon pixel, across and down

struct Colour {
  double r = 0, g = 0, b = 0, a = 0;
};

// The part's kept pixels, each spread over its neighbours within the half
// line width, so that thin lines of the picture keep a visible width.
class KeptLayer {
 public:
  // The part needs a source with a width above zero, as the height is worked out by dividing by
  // it.
  KeptLayer(const Part& part, int size) : part_(part) {
    const Image& src = *part.source;
    height_ = static_cast<int>(src.pixels.size()) / src.width;
    kept_.assign(src.pixels.size(), 0);
    for (std::size_t i = 0; i < src.pixels.size(); ++i) {
      const std::uint32_t p = src.pixels[i];
      // Pixels with zero alpha are dropped whatever their colour. An empty keep list accepts all
      // the others, and the comparison ignores alpha.
      const bool keep = (p >> 24) != 0 && (part.keep.empty() || std::find(part.keep.begin(), part.keep.end(),
                                                                          p & 0xFFFFFFu) != part.keep.end());
      // Full alpha is forced on so that a kept black pixel is 0xFF000000 and differs from 0, which
      // marks "nothing kept".
      if (keep) kept_[i] = p | 0xFF000000u;
    }
    if (part.lineWidth <= 0) return;
    // Picture pixels per icon pixel, across and down.
    const double perX = part.crop.width / (part.box.width * size);
    const double perY = part.crop.height / (part.box.height * size);
    // Rounded down, so large icons may need no widening. For a crop 235 x 98 in a box of 0.92 at
    // size 32, a line width of 1.2 gives rx = 4 and ry = 1: a one-pixel dot grows to 9 x 3. At
    // size 256 both are 0.
    const int rx = static_cast<int>(std::floor(part.lineWidth / 2 * perX));
    const int ry = static_cast<int>(std::floor(part.lineWidth / 2 * perY));
    // The spread goes to a second buffer; written into kept_, new pixels would spread again as the
    // scan went on.
    std::vector<std::uint32_t> wide(kept_.size(), 0);
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < src.width; ++x) {
        for (int dy = -ry; dy <= ry && wide[index(x, y)] == 0; ++dy) {
          for (int dx = -rx; dx <= rx; ++dx) {
            const std::uint32_t k = at(x + dx, y + dy);
            if (k != 0) {
              wide[index(x, y)] = k;
              break;
            }
          }
        }
      }
    }
    kept_ = std::move(wide);
  }

  // The kept colour at a point of the crop (0 to 1 across and down), 0 where nothing is kept.
  std::uint32_t sample(double u, double v) const {
    const int x = part_.crop.left + static_cast<int>(std::floor(u * part_.crop.width));
    const int y = part_.crop.top + static_cast<int>(std::floor(v * part_.crop.height));
    return at(x, y);
  }

 private:
  std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * part_.source->width + x; }
  std::uint32_t at(int x, int y) const {
    // A crop may reach past the picture's edge; the points out there show the tile.
    if (x < 0 || y < 0 || x >= part_.source->width || y >= height_) return 0;
    return kept_[index(x, y)];
  }
  const Part& part_;
  int height_ = 0;
  std::vector<std::uint32_t> kept_;
};

// Measures the distance to the nearest point of the square inset by radius. With radius 0.2,
// (0.05, 0.05) is measured from (0.2, 0.2) and falls outside, while (0.5, 0.05) is inside. The
// radius must lie between 0 and 0.5, or clamp's bounds would cross.
bool insideTile(double x, double y, double radius) {
  // x, y in 0..1; the tile is the whole square with its corners rounded.
  const double cx = std::clamp(x, radius, 1 - radius);
  const double cy = std::clamp(y, radius, 1 - radius);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

Colour colourOf(std::uint32_t p) {
  return {static_cast<double>((p >> 16) & 0xFF), static_cast<double>((p >> 8) & 0xFF), static_cast<double>(p & 0xFF),
          1};
}

}  // namespace

Part partOf(const Part& whole, const Crop& sub) {
  Part part = whole;
  part.crop = sub;
  // The scale is that of the whole part, so pieces cut from one part keep their size and still fit
  // together. A whole crop 394 wide from 123, in a box 0.88 wide from 0.06, puts a sub crop 160
  // wide from 240 at about 0.321, with width 0.357.
  const double scaleX = whole.box.width / whole.crop.width, scaleY = whole.box.height / whole.crop.height;
  part.box = {whole.box.left + (sub.left - whole.crop.left) * scaleX,
              whole.box.top + (sub.top - whole.crop.top) * scaleY, sub.width * scaleX, sub.height * scaleY};
  return part;
}

std::vector<std::uint32_t> drawEmblem(const Emblem& emblem, int size) {
  std::vector<KeptLayer> layers;
  layers.reserve(emblem.parts.size());
  for (const Part& part : emblem.parts) layers.emplace_back(part, size);
  const Colour tile = colourOf(emblem.tile);
  std::vector<std::uint32_t> icon(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Colour sum;
      for (int sy = 0; sy < samples; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
          const double fx = (x + (sx + 0.5) / samples) / size;
          const double fy = (y + (sy + 0.5) / samples) / size;
          if (!insideTile(fx, fy, emblem.cornerRadius)) continue;
          Colour c = tile;
          for (std::size_t i = 0; i < layers.size(); ++i) {
            const Box& b = emblem.parts[i].box;
            if (fx < b.left || fy < b.top || fx >= b.left + b.width || fy >= b.top + b.height) continue;
            const std::uint32_t k = layers[i].sample((fx - b.left) / b.width, (fy - b.top) / b.height);
            // A layer with nothing kept here leaves the colour below it, from an earlier part or
            // the tile.
            if (k != 0) c = colourOf(k);
          }
          sum.r += c.r;
          sum.g += c.g;
          sum.b += c.b;
          sum.a += 1;
        }
      }
      std::uint32_t out = 0;
      if (sum.a > 0) {
        // Divides by the samples inside the tile, not by all 16, so edge pixels keep their full
        // colour and only alpha fades. With 4 samples inside, alpha is 64. The test above also
        // keeps this from dividing by zero.
        const auto channel = [&](double total) { return static_cast<std::uint32_t>(std::lround(total / sum.a)); };
        const auto alpha = static_cast<std::uint32_t>(std::lround(255.0 * sum.a / (samples * samples)));
        out = alpha << 24 | channel(sum.r) << 16 | channel(sum.g) << 8 | channel(sum.b);
      }
      icon[static_cast<std::size_t>(y) * size + x] = out;
    }
  }
  return icon;
}

// The colour needs a non-zero alpha, or KeptLayer would drop the whole glyph. A row of 0x81 sets
// the leftmost and rightmost pixels.
Image glyphImage(const std::array<std::uint8_t, 8>& rows, std::uint32_t colour) {
  Image image{8, std::vector<std::uint32_t>(64, 0)};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      if (rows[y] & (0x80 >> x)) image.pixels[static_cast<std::size_t>(y) * 8 + x] = colour;
    }
  }
  return image;
}

}  // namespace game_icon
