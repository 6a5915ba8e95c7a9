// A roulette game on a headless console already in the graphics mode.
#pragma once

#include <gtest/gtest.h>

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

// One settlement: the winning number, the player's chips and bets before, the chips after.
struct Settlement {
  const char* name;
  float winning;
  roulette::Player bets;  // chips before, and the three bets
  float chipsAfter;
};

inline roulette::Player bets(float chips, float number, float numberAmount, const char* oddEven, float oddEvenAmount,
                             const char* third, float thirdAmount) {
  return roulette::Player{chips, number, numberAmount, oddEven, oddEvenAmount, third, thirdAmount};
}

// Settles one player's bets and compares the balance; tables of cases instantiate it.
class Settling : public ::testing::TestWithParam<Settlement> {};

}  // namespace roulette_testing
