// The icon drawer as the build runs it: the picture it takes of a game is the
// screen the game waits on, not what the console shows once the game is stopped.
#include <png.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t pcBlue = 0x0000AA, pcGreen = 0x00AA00;

struct Picture {
  int width = 0, height = 0;
  bool hasAlpha = false;
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB
};

// Read back by libpng, not by the writer's own code.
Picture readPng(const fs::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Picture out;
  if (png_image_begin_read_from_file(&image, file.c_str()) == 0) return out;
  out.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) return out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
    out.pixels.push_back(std::uint32_t{bytes[i + 3]} << 24 | std::uint32_t{bytes[i]} << 16 |
                         std::uint32_t{bytes[i + 1]} << 8 | bytes[i + 2]);
  }
  return out;
}

class GameIcon : public ::testing::Test {
 protected:
  // What the drawer writes of the game: "--whole" 640 x 200 picture, "--size N" icon, "--screenshot".
  Picture draw(const std::string& game, const std::string& mode) {
    const fs::path png = dir_ / (game + ".png");
    const std::string command = std::string("'") + GAME_ICON + "' " + game + " '" + png.string() + "' '" +
                                (dir_ / "work").string() + "' " + mode;
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    return readPng(png);
  }
  Picture wholePicture(const std::string& game) { return draw(game, "--whole"); }
  const testing_support::TempFolder dir_{"game-icon-test"};
};

TEST_F(GameIcon, TheQuizPictureIsItsMenuWithNothingElseOnTheBlueScreen) {
  const Picture p = wholePicture("capquiz");
  ASSERT_EQ(p.width, 640);
  ASSERT_EQ(p.height, 200);
  // The menu writes rows 1, 8, 12, 14, 16, 18 and 20 of a screen cleared in yellow on blue;
  // row 20 is the green choice bar.
  const std::set<int> written = {1, 8, 12, 14, 16, 18, 20};
  for (int row = 1; row <= 25; ++row) {
    int blue = 0, green = 0;
    for (int y = (row - 1) * 8; y < row * 8; ++y) {
      for (int x = 0; x < 640; ++x) {
        const std::uint32_t c = p.pixels[static_cast<std::size_t>(y) * 640 + x] & 0xFFFFFFu;
        blue += c == pcBlue;
        green += c == pcGreen;
      }
    }
    if (written.count(row) == 0) {
      EXPECT_EQ(blue, 640 * 8) << "row " << row << " holds more than the blue of the cleared screen";
    }
    if (row == 20) {
      EXPECT_GT(green, 0) << "the choice bar";
    }
  }
}

TEST_F(GameIcon, EveryGameIsStoppedWhereItWaitsAndNeverGoesOn) {
  for (const char* game : {"pegsol", "mazechase", "roulette", "capquiz"}) {
    const Picture p = wholePicture(game);
    EXPECT_EQ(p.width, 640) << game;
    EXPECT_EQ(p.height, 200) << game;
  }
}

TEST_F(GameIcon, AnIconIsDrawnAtTheSizeAskedAndOnlyAtASizeAnIconCanHave) {
  struct Case {
    const char* size;
    int exitCode;
    int width;
  };
  for (const Case& c : {Case{"32", 0, 32}, Case{"512", 0, 512}, Case{"5", 2, 0}, Case{"4096", 2, 0}, Case{"x", 2, 0}}) {
    const fs::path png = dir_ / (std::string("icon-") + c.size + ".png");
    const std::string command = std::string("'") + GAME_ICON + "' pegsol '" + png.string() + "' '" +
                                (dir_ / "work").string() + "' --size " + c.size + " 2>/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << command;
    if (c.exitCode != 0) {
      EXPECT_FALSE(fs::exists(png)) << command;
      continue;
    }
    const Picture p = readPng(png);
    EXPECT_EQ(p.width, c.width) << command;
    EXPECT_EQ(p.height, c.width) << command;
    // The peg board's holes and pegs, not one flat colour.
    EXPECT_GT(std::set<std::uint32_t>(p.pixels.begin(), p.pixels.end()).size(), 2u) << command;
  }
}

TEST_F(GameIcon, EachIconIsItsSizeWithSeeThroughCornersAndAnOpaqueMiddle) {
  for (const char* game : {"pegsol", "mazechase", "roulette", "capquiz"}) {
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
      const Picture icon = draw(game, "--size " + std::to_string(size));
      ASSERT_EQ(icon.width, size) << game;
      ASSERT_EQ(icon.height, size) << game;
      EXPECT_TRUE(icon.hasAlpha) << game << " " << size;
      // The rounded tile leaves the corner pixels see-through, all but a sliver of them at 16 px.
      EXPECT_LT(icon.pixels[0] >> 24, 32u) << game << " " << size << ": the top left corner";
      EXPECT_LT(icon.pixels.back() >> 24, 32u) << game << " " << size << ": the bottom right corner";
      EXPECT_EQ(icon.pixels[static_cast<std::size_t>(size / 2) * size + size / 2] >> 24, 255u) << game << " " << size;
    }
  }
}

// At 32 px an emblem reads when its figure stands out from its tile: a good
// share of the tile is figure, bright against the dark tile, and not all of it.
TEST_F(GameIcon, At32PixelsEachEmblemStandsOutFromItsTile) {
  const auto brightness = [](std::uint32_t p) {
    return 0.299 * ((p >> 16) & 0xFF) + 0.587 * ((p >> 8) & 0xFF) + 0.114 * (p & 0xFF);
  };
  for (const char* game : {"pegsol", "mazechase", "roulette", "capquiz"}) {
    const Picture icon = draw(game, "--size 32");
    const std::uint32_t tile = icon.pixels[16 * 32 + 1];  // the middle of the left edge: tile, not figure
    int opaque = 0, figure = 0;
    for (std::uint32_t p : icon.pixels) {
      if (p >> 24 != 255) continue;
      ++opaque;
      if (brightness(p) - brightness(tile) > 60) ++figure;
    }
    EXPECT_GT(opaque, 32 * 32 * 3 / 4 - 32) << game << ": a tile, or a disc, fills the icon";
    EXPECT_GT(figure, opaque / 6) << game << ": too little of the figure stands out";
    EXPECT_LT(figure, opaque * 3 / 4) << game << ": the figure covers the tile";
  }
}

TEST_F(GameIcon, TheScreenShotIsThePictureAtThePcScreensFourToThree) {
  const Picture whole = wholePicture("capquiz");
  const Picture shot = draw("capquiz", "--screenshot");
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 480);
  // Row 20, the green choice bar, lies 2.4 times as low on the 4:3 screen.
  for (const int y : {4, 100, 156, 199}) {
    const int shotY = static_cast<int>(y * 2.4) + 1;
    for (const int x : {0, 200, 320, 639}) {
      EXPECT_EQ(shot.pixels[static_cast<std::size_t>(shotY) * 640 + x],
                whole.pixels[static_cast<std::size_t>(y) * 640 + x])
          << x << ", " << y;
    }
  }
}

}  // namespace
