// Keys typed one at a time, each read on its own, through a whole round of
// roulette, and keys typed ahead while the wheel turns: every key arrives,
// none is lost between the entries, in the spin or on the graphics screen.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "console/console.hpp"
#include "platform/terminal/terminal_platform.hpp"
#include "roulette/roulette_game.hpp"
#include "support/pty_child.hpp"

namespace {

using console::Console;
using namespace console::platform::terminal;
using terminal_testing::PtyChild;

TEST(KeysTypedApart, AWholeRoundOfRouletteTakesEveryKey) {
  PtyChild child([] {
    Console con(std::make_unique<TerminalPlatform>(0, 1, TerminalOptions{}));
    return con.run(roulette::runRoulette);
  });
  ASSERT_TRUE(child.waitFor("NUMBER OF PLAYERS (max. 4)?"));
  // Two players, their chips and every bet of the round, each key on its own.
  ASSERT_TRUE(
      child.typeEachAfterAnswer("2\r500\r300\r"
                                "17\r25\rE\r10\rS\r5\r"
                                "0\r\rO\r20\rT\r3"));
  // The last Enter sets the wheel turning; the answer to the question after
  // the spin is typed ahead meanwhile, and kept for it.
  child.send("0\rN\r");
  const int status = child.waitForEnd();
  std::string shown;
  for (int row = 1; row <= 25; ++row) shown += child.screen().rowText(row) + "\n";
  ASSERT_TRUE(WIFEXITED(status)) << "the program waits for a key that was lost:\n" << shown;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(child.screenContains("Redo from start"));
  EXPECT_TRUE(child.screenContains("Distribution Encouraged!")) << "the closing notice";
}

}  // namespace
