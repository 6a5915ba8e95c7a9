// A drawn maze and a game record on the headless console, for driving cycles
// one by one with the figures put where a test needs them.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "console_state.hpp"
#include "mazechase/maze_game.hpp"
#include "mazechase/maze_play.hpp"
#include "mazechase/maze_screen.hpp"
#include "support/headless_console.hpp"

namespace mazechase_test {

using mazechase::cellOffset;

class MazeFixture : public ::testing::Test {
 protected:
  testing_support::HeadlessConsole h;
  console::Console& con = h.con;
  mazechase::MazeGame game;

  void SetUp() override {
    con.randomize(12336);
    con.playMusic("mbt255l14");
    con.clearScreen();
    mazechase::drawMaze(con, game.screenNumber);
    mazechase::beginScreen(con, game);
  }

  int code(int row, int column) const { return con.screenCell(row, column).code; }
  int attr(int row, int column) const { return con.screenCell(row, column).attribute; }
  std::int64_t tick() { return console::tickOfDay(h.platform.now()); }

  // Puts figure i's glyph on a cell as if it had been drawn there.
  void place(int i, int row, int column, int direction) {
    mazechase::Figure& f = game.figure(i);
    f.underCode = static_cast<std::uint8_t>(code(row, column));
    f.underAttr = static_cast<std::uint8_t>(attr(row, column));
    if (i == 1) f.underCode = mazechase::blankCode, f.underAttr = 7;
    f.position = f.previousPosition = cellOffset(row, column);
    f.direction = direction;
    con.writeScreenByte(f.position, f.glyph);
    con.writeScreenByte(f.position + 1, mazechase::normalFigureAttr);
  }

  // Lets the clock run so the tone player sounds what is queued.
  void letSoundPlay(int ticks) {
    for (int i = 0; i < ticks; ++i) mazechase::waitForTick(con);
  }
  // Frequency and length in 1/400 s of every tone sounded so far.
  std::vector<std::pair<int, int>> tonesPlayed() const {
    std::vector<std::pair<int, int>> out;
    for (const auto& t : h.platform.tones()) out.emplace_back(t.frequency, t.units);
    return out;
  }
  static std::vector<std::pair<int, int>> sweep(int from, int step, int last) {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < 39; ++i) out.emplace_back(from + step * i, 4);
    out.emplace_back(last, 396);
    return out;
  }

  int count(int glyph) const {
    int n = 0;
    for (int offset = 0; offset < 4000; offset += 2) n += con.readScreenByte(offset) == glyph;
    return n;
  }
};

}  // namespace mazechase_test
