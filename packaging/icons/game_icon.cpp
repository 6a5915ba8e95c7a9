// game_icon GAME OUTPUT.png [WORK_DIR]: plays GAME on the headless console up
// to the picture it is known by (the peg board, the maze, the wheel, the quiz
// menu) and writes that part of the window's picture as a square PNG icon.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "capquiz/capquiz.hpp"
#include "console/console.hpp"
#include "icon_picture.hpp"
#include "mazechase/game_flow.hpp"
#include "pegsol/pegsol.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/picture_painter.hpp"
#include "png_file.hpp"
#include "roulette/roulette_game.hpp"

namespace {

using console::platform::composePicture;
using console::platform::pictureHeight;
using console::platform::pictureWidth;
using console::platform::DisplayFrame;

constexpr int iconSize = 128;

// A headless platform that keeps the last frame shown, pixels and all.
class PictureTaker : public console::platform::HeadlessPlatform {
 public:
  void present(const DisplayFrame& frame) override {
    HeadlessPlatform::present(frame);
    frame_ = frame;
    cells_.assign(frame.cells, frame.cells + 2 * frame.width * 25);
    frame_.cells = cells_.data();
    if (frame.pixels != nullptr) {
      pixels_.assign(frame.pixels, frame.pixels + pictureWidth * pictureHeight);
      frame_.pixels = pixels_.data();
    }
    frame_.cellText = nullptr;
    frame_.cursorVisible = false;  // an icon has no cursor
  }
  std::vector<std::uint32_t> picture() const { return composePicture(frame_, true); }

 private:
  DisplayFrame frame_;
  std::vector<std::uint8_t> cells_;
  std::vector<std::uint8_t> pixels_;
};

// Stops the game where its picture is taken, past the console's own ending
// (any other exception would end it as a fatal error, whose screen it would then show).
struct PictureTaken : console::platform::RunStopped {};

struct Scene {
  const char* game;
  const char* keys;  // typed from the start; the picture is taken when the game waits for more
  std::function<void(console::Console&, const std::filesystem::path&)> run;
  game_icon::Crop crop;
};

const std::vector<Scene>& scenes() {
  using game_icon::squareAround;
  static const std::vector<Scene> all = {
      {"pegsol", " ", [](console::Console& c, const std::filesystem::path&) { pegsol::runPegsol(c); },
       squareAround(324, 84, 168)},
      {"mazechase", "4\r",
       [](console::Console& c, const std::filesystem::path& dir) { mazechase::runMazeGameAt(c, dir); },
       squareAround(324, 100, 200)},
      {"roulette", "1\r100\r", [](console::Console& c, const std::filesystem::path&) { roulette::runRoulette(c); },
       squareAround(150, 75, 140)},
      {"capquiz", "", [](console::Console& c, const std::filesystem::path&) { capquiz::runCapquiz(c); },
       squareAround(300, 82, 165)},
  };
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: game_icon GAME OUTPUT.png [WORK_DIR] [--whole]\n");
    return 2;
  }
  const Scene* scene = nullptr;
  for (const Scene& s : scenes()) {
    if (std::strcmp(s.game, argv[1]) == 0) scene = &s;
  }
  if (scene == nullptr) {
    std::fprintf(stderr, "game_icon: no picture known for %s\n", argv[1]);
    return 2;
  }
  const std::filesystem::path workDir = argc > 3 ? argv[3] : ".";
  const bool whole = argc > 4 && std::strcmp(argv[4], "--whole") == 0;
  std::filesystem::create_directories(workDir);

  auto taker = std::make_unique<PictureTaker>();
  PictureTaker& platform = *taker;
  platform.type(scene->keys);
  std::vector<std::uint32_t> picture;
  bool wentOn = false;
  platform.whenOutOfKeys([&] {
    // Out of keys a second time: the game went on past its stop, and what it shows now is not its picture.
    if (picture.empty()) {
      picture = platform.picture();
    } else {
      wentOn = true;
    }
    throw PictureTaken{};
  });
  console::Console con(std::move(taker));
  try {
    con.run([&](console::Console& c) { scene->run(c, workDir); });
  } catch (const PictureTaken&) {
  }
  if (picture.empty()) {
    std::fprintf(stderr, "game_icon: %s ended before it waited for a key\n", scene->game);
    return 1;
  }
  if (wentOn) {
    std::fprintf(stderr, "game_icon: %s went on after its picture was taken\n", scene->game);
    return 1;
  }
  const std::string png =
      whole ? png_file::encodeRgb(pictureWidth, pictureHeight, picture)
            : png_file::encodeRgb(iconSize, iconSize,
                                  game_icon::iconFromPicture(picture, pictureWidth, scene->crop, iconSize));
  std::ofstream out(argv[2], std::ios::binary);
  out << png;
  if (!out.flush()) {
    std::fprintf(stderr, "game_icon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
