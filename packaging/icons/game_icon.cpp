// game_icon GAME OUTPUT.png WORK_DIR (--size N | --screenshot | --whole): plays
// GAME on the headless console up to the picture it is known by (the peg
// board, the maze, the wheel, the quiz menu) and writes the game's emblem drawn
// from it as an N x N icon, the picture as a 4:3 screen shot (640 x 480), or the
// whole 640 x 200 picture.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "capquiz/capquiz.hpp"
#include "console/console.hpp"
#include "emblem.hpp"
#include "icon_picture.hpp"
#include "mazechase/game_flow.hpp"
#include "mazechase/maze_game.hpp"
#include "pegsol/pegsol.hpp"
#include "platform/glyphs.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/picture_painter.hpp"
#include "png_file.hpp"
#include "roulette/roulette_game.hpp"

namespace {

using console::platform::composePicture;
using console::platform::DisplayFrame;
using console::platform::pictureHeight;
using console::platform::pictureWidth;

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

using game_icon::Box;
using game_icon::Crop;
using game_icon::Emblem;
using game_icon::Image;
using game_icon::Part;

constexpr std::uint32_t white = 0xFFFFFF;

struct Scene {
  const char* game;
  const char* keys;  // typed from the start; the picture is taken when the game waits for more
  std::function<void(console::Console&, const std::filesystem::path&)> run;
  std::function<Emblem(const Image& picture)> emblem;  // the icon, from the picture
};

// The peg cross: the board's white pegs on black, its arms taken apart so
// that nothing beside the board (the chart of hole numbers) comes along.
Emblem pegCross(const Image& picture) {
  const Part board{&picture, game_icon::squareAround(320, 80, 164), {0.06, 0.06, 0.88, 0.88}, {white}, 0};
  return {0xFF000000u,
          0.18,
          {game_icon::partOf(board, Crop{240, board.crop.top, 160, board.crop.height}),
           game_icon::partOf(board, Crop{148, 44, 344, 70})}};
}

// A ghost and a power pill, the maze's own glyphs, large.
Emblem ghostAndPill(const Image&) {
  static const Image ghost = game_icon::glyphImage(console::glyphRows(mazechase::firstGhostGlyph), 0xFFFFFFFFu);
  static const Image pill = game_icon::glyphImage(console::glyphRows(15), 0xFFFFFFFFu);
  return {0xFF000000u,
          0.18,
          {{&ghost, Crop{0, 0, 8, 8}, {0.08, 0.30, 0.60, 0.60}, {}, 0},
           {&pill, Crop{0, 0, 8, 8}, {0.62, 0.10, 0.32, 0.32}, {}, 0}}};
}

// The wheel on a disc, its lines drawn wide enough to stay seen.
Emblem wheel(const Image& picture) {
  return {0xFF000000u, 0.5, {{&picture, game_icon::squareAround(150, 76, 98), {0.04, 0.04, 0.92, 0.92}, {white}, 1.2}}};
}

// The quiz's heading, its words one above the other: "U.S." large, then
// "STATES &" and "CAPITALS", on the quiz's blue.
Emblem quizHeading(const Image& picture) {
  const auto word = [&](int firstColumn, int columns) { return Crop{firstColumn * 16, 0, columns * 16, 8}; };
  return {0xFF0000AAu,
          0.18,
          {{&picture, word(9, 4), {0.08, 0.10, 0.84, 0.38}, {}, 0},
           {&picture, word(14, 8), {0.06, 0.54, 0.88, 0.16}, {}, 0},
           {&picture, word(23, 8), {0.06, 0.74, 0.88, 0.16}, {}, 0}}};
}

const std::vector<Scene>& scenes() {
  static const std::vector<Scene> all = {
      {"pegsol", " ", [](console::Console& c, const std::filesystem::path&) { pegsol::runPegsol(c); }, pegCross},
      {"mazechase", "4\r",
       [](console::Console& c, const std::filesystem::path& dir) { mazechase::runMazeGameAt(c, dir); }, ghostAndPill},
      {"roulette", "1\r100\r", [](console::Console& c, const std::filesystem::path&) { roulette::runRoulette(c); },
       wheel},
      {"capquiz", "", [](console::Console& c, const std::filesystem::path&) { capquiz::runCapquiz(c); }, quizHeading},
  };
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  const char* usage = "usage: game_icon GAME OUTPUT.png WORK_DIR (--size N | --screenshot | --whole)\n";
  if (argc < 5) {
    std::fprintf(stderr, "%s", usage);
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
  const std::filesystem::path workDir = argv[3];
  const std::string mode = argv[4];
  int size = 0;
  if (mode == "--size" && argc > 5) size = std::atoi(argv[5]);
  if ((mode == "--size" && (size < 8 || size > 1024)) ||
      (mode != "--size" && mode != "--screenshot" && mode != "--whole")) {
    std::fprintf(stderr, "%s", usage);
    return 2;
  }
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
  std::string png;
  if (mode == "--whole") {
    png = png_file::encodeRgb(pictureWidth, pictureHeight, picture);
  } else if (mode == "--screenshot") {
    // The picture as the PC's 4:3 screen shows it: each of its 200 rows 2.4 pixels tall.
    constexpr int width = pictureWidth, height = pictureWidth * 3 / 4;
    png = png_file::encodeRgb(
        width, height, game_icon::shrinkPicture(picture, width, Crop{0, 0, width, pictureHeight}, width, height));
  } else {
    const Image whole{pictureWidth, picture};
    png = png_file::encodeRgba(size, size, game_icon::drawEmblem(scene->emblem(whole), size));
  }
  const std::filesystem::path output = argv[2];
  if (output.has_parent_path()) std::filesystem::create_directories(output.parent_path());
  std::ofstream out(output, std::ios::binary);
  out << png;
  if (!out.flush()) {
    std::fprintf(stderr, "game_icon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
