// roulette in a real xterm that speaks sixel (-ti vt340), under Xvfb: the
// screen's pixels, read back with xwd, are the window's picture of the same
// table, rows 1-24 pixel for pixel (on a terminal of 25 rows the bottom row is
// shown in cells).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "console/console.hpp"
#include "image_decoding.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/picture_painter.hpp"
#include "roulette/roulette_game.hpp"
#include "support/temp_folder.hpp"
#include "x_display.hpp"

namespace {

using namespace console::platform;
using namespace terminal_testing;

// The frame roulette shows at its first bet, from the headless platform.
struct FirstBet : HeadlessPlatform {
  // Copies of the picture and cell text: the frame passed to present() only points at the
  // console's buffers, which change as the game goes on.
  std::vector<std::uint8_t> pixels;
  std::vector<std::int16_t> text;
  DisplayFrame frame;
  bool kept = false;
  void present(const DisplayFrame& f) override {
    HeadlessPlatform::present(f);
    // Text frames are passed over, so the last graphics frame stays; once kept is set, nothing
    // replaces it.
    if (kept || f.mode != console::ScreenMode::graphics) return;
    frame = f;
    pixels.assign(f.pixels, f.pixels + 640 * 200);
    text.assign(f.cellText, f.cellText + 2000);
    // The copied frame still points at the console's buffers; turn it to the copies.
    frame.pixels = pixels.data();
    frame.cellText = text.data();
  }
};

// Reads an xwd dump with 32 bits per pixel. A short file or another depth gives an empty image,
// which mismatches() answers with -1, so the caller tries again.
Image readXwd(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Image image;
  if (d.size() < 100) return image;
  // Header fields are 32-bit numbers, most significant byte first: 00 00 04 00 is 1024.
  auto field = [&d](int i) {
    const auto* p = reinterpret_cast<const unsigned char*>(d.data() + 4 * i);
    return static_cast<std::uint32_t>(p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3]);
  };
  const std::uint32_t headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7),
                      bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
  if (bitsPerPixel != 32) return image;
  // The pixels follow the header, whose size includes the window name, and a colour map of 12
  // bytes an entry.
  const std::size_t start = headerSize + colours * 12;
  if (d.size() < start + static_cast<std::size_t>(bytesPerLine) * height) return image;
  image.width = static_cast<int>(width), image.height = static_cast<int>(height);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const auto* p = reinterpret_cast<const unsigned char*>(d.data() + start + y * bytesPerLine + 4 * x);
      // Pixel bytes follow the image's own order, not the header's: with byteOrder 0, 56 34 12 00
      // is 0x123456. The mask below drops the unused top byte.
      const std::uint32_t v = byteOrder == 0 ? (p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24)
                                             : (p[3] | p[2] << 8 | p[1] << 16 | static_cast<std::uint32_t>(p[0]) << 24);
      image.pixels.push_back(v & 0xFFFFFF);
    }
  }
  return image;
}

// Picture pixels whose middle on the screen differs in both blink phases.
int mismatches(const Image& screen, const std::vector<std::uint32_t>& on, const std::vector<std::uint32_t>& off,
               console::platform::terminal::CellSize cell) {
  int wrong = 0;
  for (int y = 0; y < 24 * 8; ++y) {
    for (int x = 0; x < 640; ++x) {
      // Picture pixel k of 8 covers the screen pixels from k*n/8 to (k+1)*n/8, both rounded up,
      // the last left out; this takes their middle. In a cell 10 wide, pixel 4 covers 5 and 6, and
      // (5 + 7 - 1) / 2 gives 5.
      auto middle = [](int k, int n) { return ((k * n + 7) / 8 + ((k + 1) * n + 7) / 8 - 1) / 2; };
      const int tx = (x / 8) * cell.width + middle(x % 8, cell.width);
      const int ty = (y / 8) * cell.height + middle(y % 8, cell.height);
      // The shot is smaller than the table, or could not be read: no count is possible.
      if (tx >= screen.width || ty >= screen.height) return -1;
      const std::uint32_t seen = screen.pixels[ty * screen.width + tx];
      // The moment of the shot within the blink is unknown, so either phase is accepted, pixel by
      // pixel.
      if (seen != (on[y * 640 + x] & 0xFFFFFF) && seen != (off[y * 640 + x] & 0xFFFFFF)) ++wrong;
    }
  }
  return wrong;
}

// Plays the game to its first bet on the headless platform and composes the expected picture in
// both blink phases, then runs the same start in xterm and compares screenshots until one matches
// or a minute has passed.
TEST(XtermSixel, RouletteTableInXtermIsTheWindowsPicture) {
  for (const char* program : {"Xvfb", "xterm", "xwd"}) {
    if (!onPath(program)) GTEST_SKIP() << program << " is not installed (scripts/install-deps test installs it)";
  }
  // What the window shows at the first bet.
  auto owned = std::make_unique<FirstBet>();
  FirstBet& headless = *owned;
  headless.type("1\r100\r");
  headless.whenOutOfKeys([&] {
    if (headless.frame.mode == console::ScreenMode::graphics) {
      // Freezes the frame before the exception unwinds the game, so that nothing presented on the
      // way out takes its place. While the screen is still in text mode the callback just returns.
      headless.kept = true;
      throw ScriptExhausted();
    }
  });
  // Declared outside the block because the platform, and the frame with it, goes away with the
  // console.
  std::vector<std::uint32_t> on, off;
  {
    console::Console con(std::move(owned));  // owns the platform: read it before the end
    EXPECT_THROW(con.run(roulette::runRoulette), ScriptExhausted);
    ASSERT_TRUE(headless.kept);
    on = composePicture(headless.frame, true);
    off = composePicture(headless.frame, false);
  }

  const testing_support::TempFolder folder("xterm-sixel");
  const std::string base = folder.string();
  XDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  // Placed at 0,0 with no border or scroll bar, the window has its first cell at the root window's
  // corner, which is where mismatches() starts measuring.
  display.start({"xterm", "-ti", "vt340", "-fa", "DejaVu Sans Mono", "-fs", "10", "-geometry", "80x25+0+0", "-b", "0",
                 "-bw", "0", "+sb", "-e", ROULETTE_TYPED},
                {"ROULETTE_TYPED_SIZE_FILE=" + base + "/size"});

  // -2 means that no shot was compared, -1 that the last one was unreadable or too small;
  // otherwise it is the number of differing pixels.
  int wrong = -2;
  console::platform::terminal::CellSize cell;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    int columns = 0, rows = 0, width = 0, height = 0;
    std::ifstream(base + "/size") >> columns >> rows >> width >> height;
    // Until the program has written its size file the reads fail and leave zeros, so the loop
    // waits for the next turn.
    if (columns != 80 || rows != 25 || width == 0) continue;
    // A window of 800 x 425 pixels with 80 x 25 characters gives cells of 10 x 17.
    cell = {width / columns, height / rows};
    const std::string shot = base + "/shot.xwd";
    if (std::system(("xwd -display " + display.name() + " -root -silent -out " + shot).c_str()) != 0) continue;
    wrong = mismatches(readXwd(shot), on, off, cell);
    // A shot may catch the table half drawn, so a mismatch only counts if it is still there when
    // the time is up.
    if (wrong == 0) break;
  }
  EXPECT_GE(cell.width, 8) << "a cell narrower than 8 pixels cannot show every pixel";
  EXPECT_EQ(wrong, 0) << "picture pixels not on the screen (cell " << cell.width << "x" << cell.height << ")";
}

}  // namespace
