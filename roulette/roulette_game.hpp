// European roulette for one to four players: the game's records and its operations.
#pragma once

#include <array>
#include <string>

#include "console/console.hpp"

namespace roulette {

inline constexpr int maxPlayers = 4;

struct Player {
  float chips = 0;
  float numberBet = 0;  // 0 is the zero
  float numberAmount = 0;
  std::string oddEvenBet;  // "O"/"o" odd, "E"/"e" even, anything else no choice
  float oddEvenAmount = 0;
  std::string thirdBet;  // "F"/"f" 1-12, "S"/"s" 13-24, "T"/"t" 25-36
  float thirdAmount = 0;
};

struct RouletteGame {
  explicit RouletteGame(console::Console& console) : con(console) {}

  console::Console& con;
  float playerCount = 0;  // as typed: 2.5 seats players 1 and 2
  std::array<Player, maxPlayers> players{};
  float winningNumber = 0;

  // Players 1, 2, ... for as long as the number does not exceed playerCount.
  int seatedPlayers() const;
  Player& player(int p) { return players[p - 1]; }

  // The game's flow.
  void showRules();
  void askPlayerCount();
  void buyChips();
  void playSpin();
  bool askPlayAgain();

  // The table and the wheel.
  void drawLayout();
  void markNumber(float value);
  void markOddEven(const std::string& choice);
  void markThird(const std::string& choice);
  void turnWheel();
  void showWinningNumber(float value);

  // Bets, the draw and settlement.
  void takeBets(int p);
  void drawWinningNumber();
  void settleBets(int p);
  void showResults();
};

// The whole program: rules, players, spins until they stop, the closing notice.
void runRoulette(console::Console& con);

}  // namespace roulette
