// A roulette game on a headless console already in the graphics mode.
#pragma once

#include <string>

#include "roulette/roulette_game.hpp"
#include "support/headless_console.hpp"

namespace roulette_testing {

struct GraphicsTable : testing_support::HeadlessConsole {
  GraphicsTable() : game(con) { con.setScreenMode(console::ScreenMode::graphics); }
  roulette::RouletteGame game;
};

// The text of row r on the surface from column c, n characters.
inline std::string cells(const testing_support::HeadlessConsole& h, int r, int c, int n) {
  std::string codes;
  for (int column = c; column < c + n; ++column) codes += static_cast<char>(h.con.screenCell(r, column).code);
  return console::utf8FromCp437(codes);
}

}  // namespace roulette_testing
