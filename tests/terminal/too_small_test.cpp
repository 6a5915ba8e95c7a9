// A terminal too small for the screen holds the program at its next wait or
// poll: nothing runs on unseen, keys typed meanwhile are kept, and when the
// terminal fits the screen is drawn whole and the program goes on from there.
// The games are played on a pseudo-terminal as a player would meet them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "capquiz/capquiz.hpp"
#include "console/console.hpp"
#include "mazechase/game_flow.hpp"
#include "platform/terminal/terminal_platform.hpp"
#include "roulette/roulette_game.hpp"
#include "support/pty_child.hpp"
#include "support/temp_folder.hpp"

namespace {

using console::Console;
using namespace console::platform::terminal;
using namespace std::chrono_literals;
using terminal_testing::PtyChild;
using terminal_testing::VirtualTerminal;

// Long enough for a game running on unseen to show it: mazechase moves a
// figure every clock tick, 18 a second.
constexpr auto heldTime = 1500ms;

// The console is built inside the returned function, not here, so it opens on descriptors 0 and 1
// of the process that calls it. What con.run returns becomes the result the tests read back as the
// exit status.
std::function<int()> onTerminal(void (*game)(Console&)) {
  return [game] {
    Console con(std::make_unique<TerminalPlatform>(0, 1, TerminalOptions{}));
    return con.run(game);
  };
}

// The screen as it stood when the whole redraw that began after `from` ended.
struct Snapshot {
  VirtualTerminal screen{25, 80};
  // Offset in the child's output just past the redraw's end marker.
  std::size_t end = 0;
};
// Waits for a synchronized update that begins at or after `from` and for its end, then replays the
// output up to there. Take `from` before the resize that causes the redraw, or its begin marker
// may lie before it and be missed. Pass a fresh snapshot, since feeding adds to what its screen
// already shows.
bool redrawnWholeAfter(PtyChild& child, std::size_t from, Snapshot& snapshot) {
  constexpr std::string_view syncEnd = "\x1b[?2026l";
  if (!child.waitForOutput([from, syncEnd](const std::string& out) {
        const std::size_t begin = out.find("\x1b[?2026h", from);
        return begin != std::string::npos && out.find(syncEnd, begin) != std::string::npos;
      })) {
    return false;
  }
  const std::string& out = child.output();
  // Both searches succeed here: the wait has just found the two markers in this order.
  snapshot.end = out.find(syncEnd, out.find("\x1b[?2026h", from)) + syncEnd.size();
  // Replayed from the first byte, so that whatever earlier output set still holds, and cut at the
  // end marker, so that what the program draws next cannot change the picture.
  snapshot.screen.feed(std::string_view(out).substr(0, snapshot.end));
  return true;
}

// Searching backwards from position 0 makes this a test of how row 1 begins; the size that follows
// may be any. The rows below, down to `rows`, must be blank.
bool showsOnlyTheRequest(PtyChild& child, int rows) {
  if (child.screen().rowText(1).rfind("needs 80 x 25, this terminal is", 0) != 0) return false;
  for (int row = 2; row <= rows; ++row) {
    if (!child.screen().rowText(row).empty()) return false;
  }
  return true;
}

// Compares glyphs alone, so a change of colour does not count. A figure that steps aside counts
// twice, for the cell it left and the one it entered: a limit of 8 allows four steps, such as two
// figures moving for two ticks.
int differingCells(const VirtualTerminal& a, const VirtualTerminal& b) {
  int differ = 0;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) differ += a.cell(row, column).glyph != b.cell(row, column).glyph;
  }
  return differ;
}

// One star for each face in columns 68 to 80 of the top row, so three lives give "***".
std::string livesShown(const VirtualTerminal& screen) {
  std::string faces;
  for (int column = 68; column <= 80; ++column) {
    if (screen.cell(1, column).glyph == U'\u263B') faces += "*";
  }
  return faces;
}

TEST(TooSmallTerminal, MazechaseIsHeldAtTheStartAndDuringPlayAndGoesOnWhereItWas) {
  // Declared before the child, so it is destroyed after it; the child's function holds a reference
  // to it.
  const testing_support::TempFolder scores("too-small");
  PtyChild child(
      [&scores] {
        Console con(std::make_unique<TerminalPlatform>(0, 1, TerminalOptions{}));
        return con.run([&scores](Console& c) { mazechase::runMazeGameAt(c, scores.path()); });
      },
      24, 80);
  ASSERT_TRUE(child.waitFor("needs 80 x 25, this terminal is 80 x 24: make it one row taller"));
  EXPECT_TRUE(child.quietFor(heldTime)) << "held: nothing drawn, nothing played";
  child.send("1\r");  // one ghost, typed while held
  EXPECT_TRUE(child.quietFor(heldTime));
  EXPECT_TRUE(showsOnlyTheRequest(child, 24));

  // Marks the end of the output so far, so that no update drawn earlier is taken for the redraw.
  std::size_t from = child.output().size();
  child.resize(25, 80);
  Snapshot grown;
  ASSERT_TRUE(redrawnWholeAfter(child, from, grown));
  // Read from the snapshot, not from the child's live screen, which may have moved on to the game
  // by now.
  EXPECT_NE(grown.screen.rowText(23).find("How many GHOSTS (1 to 4)?"), std::string::npos)
      << "drawn whole where it was held, the typed keys not taken yet";
  ASSERT_TRUE(child.waitFor("Score")) << "the keys typed while held were kept";
  ASSERT_TRUE(child.waitForOutput([&](const std::string&) { return livesShown(child.screen()) == "***"; }))
      << "every life there";

  // Playing on: the ghost moves.
  from = child.output().size();
  ASSERT_TRUE(child.waitForOutput([from](const std::string& out) { return out.size() > from + 200; }));
  ASSERT_TRUE(child.catchUp());
  // A copy of the screen in play, kept apart because the child's own screen is about to show the
  // request instead.
  VirtualTerminal before(25, 80);
  before.feed(child.output());
  child.resize(24, 80);
  ASSERT_TRUE(child.waitFor("make it one row taller"));
  EXPECT_TRUE(child.quietFor(heldTime)) << "held at once";

  from = child.output().size();
  child.resize(25, 80);
  Snapshot again;
  ASSERT_TRUE(redrawnWholeAfter(child, from, again));
  // Between the last frame seen and the hold the game went on for a tick or
  // two at most: a figure's step changes two cells.
  EXPECT_LE(differingCells(before, again.screen), 8) << "the figures where they were";
  EXPECT_EQ(livesShown(again.screen), livesShown(before));
  EXPECT_EQ(again.screen.rowText(1).substr(0, 12), before.rowText(1).substr(0, 12)) << "the score";
  from = child.output().size();
  EXPECT_TRUE(child.waitForOutput([from](const std::string& out) { return out.size() > from + 200; }))
      << "and plays on";

  child.send("\x1b");  // leaves the game: the closing notice
  const int status = child.waitForEnd();
  // The exit status has a meaning only if the program ended by itself and not by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(TooSmallTerminal, ARoulettePromptIsHeldAndKeepsTheKeysTypedMeanwhile) {
  PtyChild child(onTerminal(roulette::runRoulette));
  ASSERT_TRUE(child.waitFor("NUMBER OF PLAYERS (max. 4)?"));
  child.resize(24, 80);
  ASSERT_TRUE(child.waitFor("make it one row taller"));
  child.send("1\r");
  EXPECT_TRUE(child.quietFor(heldTime));
  EXPECT_TRUE(showsOnlyTheRequest(child, 24));

  // The keys are already waiting, so the prompt may be answered right after the redraw; the
  // snapshot catches the moment between.
  const std::size_t from = child.output().size();
  child.resize(25, 80);
  Snapshot grown;
  ASSERT_TRUE(redrawnWholeAfter(child, from, grown));
  EXPECT_NE(grown.screen.rowText(20).find("NUMBER OF PLAYERS (max. 4)?"), std::string::npos);
  EXPECT_NE(grown.screen.rowText(1).find("EUROPEAN ROULETTE"), std::string::npos);
  EXPECT_EQ(grown.screen.rowText(22), "") << "nothing after the entry had run yet";
  ASSERT_TRUE(child.waitFor("HOW MANY CHIPS")) << "the player count typed while held";
}

// Here the width is short, not the height: 60 columns of 80 make the request ask for 20 more.
TEST(TooSmallTerminal, TheCapquizMenuIsHeldAndItsChoiceTakenWhenTheTerminalFits) {
  PtyChild child(onTerminal(capquiz::runCapquiz));
  ASSERT_TRUE(child.waitFor("ENTER CHOICE"));
  child.resize(25, 60);
  ASSERT_TRUE(child.waitFor("make it 20 columns wider"));
  child.send("4");  // to leave
  EXPECT_TRUE(child.quietFor(heldTime)) << "held: still running, nothing drawn";

  const std::size_t from = child.output().size();
  child.resize(25, 80);
  Snapshot grown;
  ASSERT_TRUE(redrawnWholeAfter(child, from, grown));
  // The menu line may stand on any row, so all 25 are searched, and the whole screen is kept for
  // the failure message.
  bool menu = false;
  for (int row = 1; row <= 25; ++row)
    menu = menu || grown.screen.rowText(row).find("<4> To Exit to Dos") != std::string::npos;
  std::string shown;
  for (int row = 1; row <= 25; ++row) shown += grown.screen.rowText(row) + "\n";
  EXPECT_TRUE(menu) << "the menu drawn whole before the choice is taken:\n" << shown;
  const int status = child.waitForEnd();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The terminal is never made larger again: the break has to end the program while it is held, and
// by a normal exit.
TEST(TooSmallTerminal, CtrlCInAHeldEntryStillBreaks) {
  PtyChild child([] {
    Console con(std::make_unique<TerminalPlatform>(0, 1, TerminalOptions{}));
    return con.run([](Console& c) {
      c.clearScreen();
      c.locate(3, 1);
      c.inputLine("Name? ");
      c.printString("not reached");
    });
  });
  ASSERT_TRUE(child.waitFor("Name?"));
  child.resize(24, 80);
  ASSERT_TRUE(child.waitFor("make it one row taller"));
  child.send("ab\x03");
  const int status = child.waitForEnd();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_TRUE(child.screenContains("*Break*"));
  EXPECT_FALSE(child.screenContains("not reached"));
}

// The program draws and ends without asking for a key, on a terminal short of one row and ten
// columns.
TEST(TooSmallTerminal, AProgramEndingThereLeavesTheRowsOfItsLastScreenThatFit) {
  PtyChild child(
      [] {
        Console con(std::make_unique<TerminalPlatform>(0, 1, TerminalOptions{}));
        return con.run([](Console& c) {
          c.clearScreen();
          for (int row = 1; row <= 25; ++row) {
            c.locate(row, 1);
            c.printString("row " + std::to_string(row) + std::string(60, '.') + "|end", console::PrintEnd::stay);
          }
          c.locate(24, 1);
        });
      },
      24, 70);
  const int status = child.waitForEnd();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  for (int row = 1; row <= 23; ++row) {
    // A row numbered 1 to 9 is 69 characters long and one from 10 on is 70 (6 + 60 + 4), so "|end"
    // just reaches the last column.
    const std::string expected = "row " + std::to_string(row) + std::string(60, '.') + "|end";
    EXPECT_EQ(child.screen().rowText(row), expected.substr(0, 70)) << "row " << row;
  }
  EXPECT_FALSE(child.screenContains("needs 80 x 25"));
  EXPECT_FALSE(child.screenContains("row 25"));
}

}  // namespace
