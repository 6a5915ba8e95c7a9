// A player who dies holding Right: the keyboard's buffer holds 15 of the held
// key, game over throws 8 away, so the name entry gets at most 7 of them
// (each Right at the end of the entry types a blank).
#include <gtest/gtest.h>

#include <string>

#include "console/console.hpp"
#include "mazechase/game_flow.hpp"
#include "mazechase/score_file.hpp"
#include "platform/headless/headless_platform.hpp"
#include "score_files.hpp"

namespace mazechase_test {
namespace {

using console::platform::DisplayFrame;
using console::platform::HeadlessPlatform;
using console::platform::Key;
using console::platform::Micros;
using console::platform::seconds;

// Right held at 30 keys a second from the moment the maze shows until it has
// gone; then the name and "n" are typed when asked.
class HoldingRight : public HeadlessPlatform {
 public:
  void present(const DisplayFrame& frame) override {
    HeadlessPlatform::present(frame);
    // The maze's top left corner, 201, at row 1 column 20.
    const bool maze = frame.cells != nullptr && frame.cells[2 * 19] == 201;
    if (maze && !holding && !gameOver) {
      holding = true;
      nextRight = now();
    } else if (!maze && holding) {
      holding = false;
      gameOver = true;
    }
  }
  std::optional<Key> takeKey() override {
    for (; holding && nextRight <= now(); nextRight += seconds(1.0 / 30)) at(nextRight).press(Key{0, 77});
    return HeadlessPlatform::takeKey();
  }

  bool holding = false;
  bool gameOver = false;
  Micros nextRight = 0;
};

TEST(HeldKey, TheNameAfterGameOverGetsAtMostSevenOfTheHeldKeys) {
  TempDir dir;
  auto owned = std::make_unique<HoldingRight>();
  HoldingRight& platform = *owned;
  platform.type("4\r");
  int asked = 0;
  platform.whenOutOfKeys([&] {
    if (!platform.gameOver) return;
    platform.at(platform.now() + seconds(1)).type(asked++ == 0 ? "Ann\r" : "n\r");
  });
  console::Console con(std::move(owned));
  con.run([&](console::Console& c) { mazechase::runMazeGameAt(c, dir.path()); });

  ASSERT_TRUE(platform.gameOver);
  mazechase::TopTen table;
  ASSERT_EQ(mazechase::loadTopTen(dir.path(), table), "");
  const std::string name(table.entry(1).name.begin(), table.entry(1).name.end());
  const std::size_t blanks = name.find_first_not_of(' ');
  ASSERT_NE(blanks, std::string::npos);
  EXPECT_LE(blanks, 7u) << "name: \"" << name << "\"";
  EXPECT_EQ(name.substr(blanks, 3), "Ann");
}

}  // namespace
}  // namespace mazechase_test
