// What the player sees while the ticks pass: every figure in its cell.
#include <gtest/gtest.h>

#include "support/case_names.hpp"

#include <memory>
#include <vector>

#include "mazechase/maze_game.hpp"
#include "mazechase/maze_play.hpp"
#include "mazechase/maze_screen.hpp"
#include "platform/headless/headless_platform.hpp"

namespace mazechase_test {
namespace {

using console::platform::DisplayFrame;
using console::platform::HeadlessPlatform;

// Keeps the cells of every frame presented.
class FrameKeeper : public HeadlessPlatform {
 public:
  std::vector<std::vector<std::uint8_t>> frames;
  void present(const DisplayFrame& frame) override {
    // Copies the 4000 bytes (25 rows of 80 two-byte cells), so later drawing cannot change a kept
    // frame; a frame without cells is passed on but not kept.
    if (frame.cells) frames.emplace_back(frame.cells, frame.cells + 4000);
    HeadlessPlatform::present(frame);
  }
};

int countInMaze(const std::vector<std::uint8_t>& cells, int code) {
  int n = 0;
  // Skips the 160 bytes of the top row and steps over the attribute bytes, which could otherwise
  // match the code by chance.
  for (int offset = 160; offset < 4000; offset += 2) n += cells[static_cast<std::size_t>(offset)] == code;
  return n;
}

struct Scene {
  int ghosts;
  bool playerMoves;
};

class FiguresOnShow : public ::testing::TestWithParam<Scene> {};

TEST_P(FiguresOnShow, EveryFrameShownDuringPlayHoldsEveryFigure) {
  const Scene scene = GetParam();
  auto owned = std::make_unique<FrameKeeper>();
  // Taken before the console receives ownership; valid for as long as con lives.
  FrameKeeper& keeper = *owned;
  console::Console con(std::move(owned));
  con.playMusic("mbt255l14");
  con.clearScreen();
  mazechase::drawMaze(con, 1);
  mazechase::MazeGame game;
  mazechase::beginScreen(con, game);
  // The player is counted as a figure too: 4 ghosts make 5.
  game.figureCount = scene.ghosts + 1;
  mazechase::playCycle(con, game);  // every figure takes its first step and is drawn
  if (!scene.playerMoves) game.player().direction = mazechase::stopped;
  // Drops the frames from before every figure had been drawn.
  keeper.frames.clear();
  for (int i = 0; i < 8; ++i) mazechase::playCycle(con, game);
  // At least one frame per cycle on average; without this, an empty list would pass the loop
  // below.
  ASSERT_GE(keeper.frames.size(), 8u);
  for (const auto& frame : keeper.frames) {
    EXPECT_EQ(countInMaze(frame, 2), 1) << "the player";
    // Ghost glyphs follow the player's 2: with 4 ghosts, codes 3 to 6.
    for (int g = 3; g < 3 + scene.ghosts; ++g) EXPECT_EQ(countInMaze(frame, g), 1) << "ghost glyph " << g;
  }
}

INSTANTIATE_TEST_SUITE_P(
    MazeDisplay, FiguresOnShow, ::testing::Values(Scene{1, false}, Scene{1, true}, Scene{4, true}, Scene{4, false}),
    testing_support::namedCases([](const Scene& c) {
      return std::to_string(c.ghosts) + (c.playerMoves ? "_ghosts_player_moving" : "_ghosts_player_still");
    }));

}  // namespace
}  // namespace mazechase_test
