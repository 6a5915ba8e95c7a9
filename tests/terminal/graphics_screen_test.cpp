// The graphics screen as a terminal that shows images sees it, frame after
// frame: what it shows after each frame is the window's picture, though only
// the changed part is sent; a return to text leaves no image.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "image_decoding.hpp"
#include "platform/picture_painter.hpp"
#include "platform/terminal/graphics_screen.hpp"
#include "surface_frame.hpp"

namespace {

using namespace console::platform;
using namespace console::platform::terminal;
using namespace console::platform::ansi;
using namespace terminal_testing;

constexpr std::uint32_t unpainted = 0x123456;

// The images a terminal shows, from the bytes it is sent: kitty images in the
// order they came (deleted ones gone), or sixel painted onto the cells.
struct ImageTerminal {
  ImageProtocol protocol;
  CellSize cell;
  Image cells;  // what sixel painted, or the cleared cells under kitty's images
  struct Placed {
    int id, x, y;
    Image image;
  };
  std::vector<Placed> images;
  int row = 1, column = 1;

  ImageTerminal(ImageProtocol p, CellSize c) : protocol(p), cell(c) {
    cells.width = 80 * c.width, cells.height = 25 * c.height;
    cells.pixels.assign(static_cast<std::size_t>(cells.width) * cells.height, unpainted);
  }

  void feed(const std::string& bytes) {
    std::size_t i = 0;
    while ((i = bytes.find('\x1b', i)) != std::string::npos) {
      if (bytes.compare(i, 4, "\x1b[2J") == 0) {
        cells.pixels.assign(cells.pixels.size(), unpainted);
        i += 4;
      } else if (bytes[i + 1] == '[') {
        std::size_t end = i + 2;
        while (end < bytes.size() &&
               (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == ';' || bytes[end] == '?'))
          ++end;
        if (bytes[end] == 'H') {
          const std::string args = bytes.substr(i + 2, end - i - 2);
          row = args.empty() ? 1 : std::atoi(args.c_str());
          const std::size_t semi = args.find(';');
          column = semi == std::string::npos ? 1 : std::atoi(args.c_str() + semi + 1);
        }
        i = end + 1;
      } else if (bytes[i + 1] == 'P') {
        const std::size_t end = bytes.find("\x1b\\", i);
        paintSixel(cells, (column - 1) * cell.width, (row - 1) * cell.height, bytes.substr(i, end + 2 - i));
        i = end + 2;
      } else if (bytes[i + 1] == '_') {
        i = kitty(bytes, i);
      } else {
        ++i;
      }
    }
  }

  std::size_t kitty(const std::string& bytes, std::size_t start) {
    std::size_t end = bytes.find("\x1b\\", start) + 2;
    const std::string keys = bytes.substr(start + 3, bytes.find(';', start) - start - 3);
    auto value = [&keys](const std::string& name) {
      const std::size_t k = keys.find(name + "=");
      return k == std::string::npos ? -1 : std::atoi(keys.c_str() + k + name.size() + 1);
    };
    if (keys.find("a=d") != std::string::npos) {
      if (keys.find("d=A") != std::string::npos) images.clear();
      std::erase_if(images,
                    [&](const Placed& p) { return keys.find("d=I") != std::string::npos && p.id == value("i"); });
      return end;
    }
    EXPECT_NE(keys.find("a=T"), std::string::npos) << keys;
    // The chunks up to the one with m=0.
    std::size_t chunk = start;
    while (true) {
      const std::size_t semi = bytes.find(';', chunk);
      const std::string chunkKeys = bytes.substr(chunk + 3, semi - chunk - 3);
      end = bytes.find("\x1b\\", chunk) + 2;
      if (chunkKeys.find("m=1") == std::string::npos) break;
      chunk = end;
    }
    images.push_back({value("i"), (column - 1) * cell.width, (row - 1) * cell.height,
                      decodeKitty(bytes.substr(start, end - start))});
    return end;
  }

  Image shown() const {
    Image out = cells;
    for (const Placed& p : images) {
      for (int y = 0; y < p.image.height; ++y) {
        for (int x = 0; x < p.image.width; ++x) {
          if (p.x + x < out.width && p.y + y < out.height) {
            out.pixels[(p.y + y) * out.width + p.x + x] = p.image.pixels[y * p.image.width + x];
          }
        }
      }
    }
    return out;
  }
};

// The width and height in pixels of the images the bytes send, added up.
std::pair<int, int> sentArea(const std::string& bytes) {
  int width = 0, height = 0;
  for (std::size_t i = 0; (i = bytes.find("a=T", i)) != std::string::npos; ++i) {
    width += std::atoi(bytes.c_str() + bytes.find("s=", i) + 2);
    height += std::atoi(bytes.c_str() + bytes.find("v=", i) + 2);
  }
  for (std::size_t i = 0; (i = bytes.find("q\"1;1;", i)) != std::string::npos; ++i) {
    const char* size = bytes.c_str() + i + 6;
    width += std::atoi(size);
    height += std::atoi(std::strchr(size, ';') + 1);
  }
  return {width, height};
}

TEST(GraphicsScreen, EachFrameShowsTheWindowsPictureAndSendsOnlyWhatChanged) {
  for (const ImageProtocol protocol : {ImageProtocol::kitty, ImageProtocol::sixel}) {
    for (const CellSize cell : {CellSize{8, 16}, CellSize{10, 20}}) {
      // A terminal of 26 rows: the bottom row of the picture is not the terminal's.
      constexpr int rows = 26;
      const std::string name = std::string(protocol == ImageProtocol::kitty ? "kitty " : "sixel ") +
                               std::to_string(cell.width) + "x" + std::to_string(cell.height);
      ImageTerminal terminal(protocol, cell);
      GraphicsScreen screen(GraphicsSupport{protocol, cell});
      SurfaceFrame s;
      s.cursorRow = 20, s.cursorColumn = 10;
      s.line(10, 630, 13);
      s.line(100, 300, 150);
      auto show = [&](bool blinkOn, const char* step) {
        screen.setFrame(s.frame());
        const std::string bytes = screen.render(blinkOn, rows);
        terminal.feed(bytes);
        expectPicture(terminal.shown(), composePicture(s.frame(), blinkOn), cell, CellRect{},
                      (name + ", " + step).c_str());
        return sentArea(bytes);
      };
      const std::pair<int, int> oneCell{cell.width, cell.height};
      EXPECT_EQ(show(true, "first frame"), std::make_pair(80 * cell.width, 25 * cell.height)) << name;
      EXPECT_EQ(show(true, "unchanged"), std::make_pair(0, 0)) << name;
      // The cursor's blink sends its cell alone.
      EXPECT_EQ(show(false, "cursor off"), oneCell) << name;
      EXPECT_EQ(show(true, "cursor on"), oneCell) << name;
      // Lines drawn and erased, one at a time, far apart: far more images than are kept.
      for (int step = 0; step < 40; ++step) {
        const int y = (step * 37) % 190 + 5;
        s.line(step * 15, step * 15 + 10, y);
        // Kitty images pile up; past 32 on the screen, the whole picture replaces them.
        const bool many = terminal.images.size() >= 32;
        const auto sent = show(true, "a short line");
        if (many && sent == std::make_pair(80 * cell.width, 25 * cell.height)) {
          EXPECT_EQ(terminal.images.size(), 1u) << name;
          continue;
        }
        EXPECT_LE(sent.first, 3 * cell.width) << name << " step " << step;
        EXPECT_EQ(sent.second, cell.height) << name << " step " << step;
        if (step % 3 == 0) {
          for (int x = step * 15; x <= step * 15 + 10; ++x) s.pixels[y * 640 + x] = 0;
          show(true, "the line erased");
        }
      }
      if (protocol == ImageProtocol::kitty) {
        EXPECT_LE(terminal.images.size(), 33u) << name;
      }
      // A resize or a resume: everything again.
      screen.invalidate();
      EXPECT_EQ(show(true, "after a resize"), std::make_pair(80 * cell.width, 25 * cell.height)) << name;
      // Back to text: no image left.
      terminal.feed(screen.leave());
      const Image left = terminal.shown();
      for (const std::uint32_t p : left.pixels) {
        if (p != unpainted) {
          ADD_FAILURE() << name << ": an image is left";
          break;
        }
      }
    }
  }
}

TEST(GraphicsScreen, OnA25RowTerminalSixelShowsTheBottomRowInCells) {
  // A sixel band begun on the last row below the image's first band scrolls
  // xterm's screen: rows 1-24 are the image, row 25 braille and text.
  const CellSize cell{8, 17};
  ImageTerminal terminal(ImageProtocol::sixel, cell);
  GraphicsScreen screen(GraphicsSupport{ImageProtocol::sixel, cell});
  SurfaceFrame s;
  s.line(0, 639, 100);
  s.line(0, 15, 195);  // in row 25, columns 1 and 2
  s.text[24 * 80 + 10] = 'A';
  s.cursor = false;
  screen.setFrame(s.frame());
  const std::string bytes = screen.render(true, 25);
  terminal.feed(bytes);
  expectPicture(terminal.shown(), composePicture(s.frame(), true), cell, CellRect{0, 0, 80, 24}, "rows 1-24");
  EXPECT_EQ(sentArea(bytes), std::make_pair(640, 24 * 17));
  // Pixel row 3 of row 25's cells lights braille dots 2 and 5.
  EXPECT_NE(bytes.find("\x1b[25;1H\u2812"), std::string::npos);
  EXPECT_NE(bytes.find("\x1b[25;2H\u2812"), std::string::npos);
  EXPECT_NE(bytes.find("\x1b[25;11HA"), std::string::npos);
  // A change in row 25 alone sends no image.
  s.text[24 * 80 + 10] = 'B';
  screen.setFrame(s.frame());
  const std::string change = screen.render(true, 25);
  EXPECT_EQ(change.find("\x1bP"), std::string::npos);
  EXPECT_NE(change.find("\x1b[25;11HB"), std::string::npos);
  EXPECT_LT(change.size(), 30u);
}

}  // namespace

namespace {

TEST(GraphicsScreen, InALocaleThatIsNotUtf8TheBottomRowsCellsAreInItsSet) {
  const CellSize cell{8, 17};
  GraphicsScreen screen(GraphicsSupport{ImageProtocol::sixel, cell});
  screen.setCharset(std::make_shared<const LocaleCharset>("ISO-8859-1"));
  SurfaceFrame s;
  s.line(0, 15, 195);
  s.text[24 * 80 + 10] = static_cast<std::int16_t>(130);  // é
  s.text[24 * 80 + 11] = static_cast<std::int16_t>(205);  // ═
  s.cursor = false;
  screen.setFrame(s.frame());
  const std::string bytes = screen.render(true, 25);
  EXPECT_NE(bytes.find("\x1b[25;1H."), std::string::npos) << "braille's stand-in: two dots lit";
  EXPECT_NE(bytes.find("\x1b[25;11H\xE9"), std::string::npos);
  EXPECT_NE(bytes.find("\x1b[25;12H\x1b(0q\x1b(B"), std::string::npos);
  EXPECT_EQ(bytes.find("\u2812"), std::string::npos) << "no UTF-8";
}

}  // namespace
