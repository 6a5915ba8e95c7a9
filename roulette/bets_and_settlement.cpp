// One spin's bets, the draw of the winning number, and the settling of every bet.
#include <cmath>

#include "console/console.hpp"
#include "roulette_game.hpp"

namespace roulette {

using console::PrintEnd;

namespace {

// Compares half the number with its floor: 7 gives 3.5 against 3, so it is odd. 0 counts as even,
// so callers must deal with a winning 0 themselves.
bool isEven(float number) { return number / 2 == std::floor(number / 2); }

// The block of twelve a winning number 1-36 falls in: 0, 1 or 2.
int blockOf(float number) { return number <= 12 ? 0 : number <= 24 ? 1 : 2; }

// Both lists are indexed by blockOf, so their order must stay first, second, third.
constexpr const char* blockLetters[] = {"Ff", "Ss", "Tt"};
constexpr const char* blockLabels[] = {"1st THIRD", "2nd THIRD", "3rd THIRD"};

// Accepts exactly one character in either case; an empty answer or a whole word does not match,
// and the bet settles as lost.
bool isLetter(const std::string& choice, const char* upperAndLower) {
  return choice.size() == 1 && (choice[0] == upperAndLower[0] || choice[0] == upperAndLower[1]);
}

}  // namespace

// Stores the three bets and their stakes in the player's own record, where settleBets finds them
// after the draw. The answers are kept as typed and first judged there.
void RouletteGame::takeBets(int p) {
  Player& bettor = player(p);
  con.locate(21, 1);
  con.printString("PLAYER ", PrintEnd::stay);
  con.printNumber(p);
  con.locate(22, 1);
  bettor.numberBet = con.inputSingle("NUMBER ");
  bettor.numberAmount = con.inputSingle("AMOUNT ");
  con.locate(22, 20);
  bettor.oddEvenBet = con.inputText("(O)dd OR (E)ven ");
  con.locate(23, 20);
  bettor.oddEvenAmount = con.inputSingle("AMOUNT ");
  con.locate(22, 43);
  bettor.thirdBet = con.inputText("(F)irst, (S)econd, or (T)hird ");
  con.locate(23, 43);
  bettor.thirdAmount = con.inputSingle("AMOUNT ");
  markNumber(bettor.numberBet);
  markOddEven(bettor.oddEvenBet);
  markThird(bettor.thirdBet);
  for (int row = 20; row <= 23; ++row) {
    con.locate(row, 1);
    con.skipSpaces(75);
  }
}

void RouletteGame::drawWinningNumber() {
  con.randomize(static_cast<double>(con.secondsSinceMidnight()));
  // Scales a unit value below 1 to a whole number from 0 to 36: 0.5 gives 18.5, so 18.
  winningNumber = static_cast<float>(std::floor(static_cast<double>(con.randomUnit()) * 37.0));
}

// Every step stores its balance in single precision before the next; a balance
// or a payout beyond the largest single is held there.
void RouletteGame::settleBets(int p) {
  using console::singleDifference;
  using console::singleProduct;
  using console::singleSum;
  // A win adds the payout and a loss subtracts the stake. From 100 chips with 14 drawn, 1 on
  // number 14 makes 135, 10 on even makes 155, and 10 on the second third makes 185.
  Player& bettor = player(p);
  // Exact comparison works because whole numbers this small have exact float values. A bet on 0 is
  // paid here like one on another number.
  if (bettor.numberBet != winningNumber) {
    bettor.chips = singleDifference(bettor.chips, bettor.numberAmount);
  } else {
    bettor.chips = singleSum(bettor.chips, singleProduct(35, bettor.numberAmount));
  }

  // Zero must be tested first: isEven(0) is true and blockOf(0) is 0, so "E" here and "F" below
  // would otherwise win.
  if (winningNumber == 0) {
    bettor.chips = singleDifference(bettor.chips, bettor.oddEvenAmount);
  } else if (isLetter(bettor.oddEvenBet, isEven(winningNumber) ? "Ee" : "Oo")) {
    bettor.chips = singleSum(bettor.chips, singleProduct(2, bettor.oddEvenAmount));
  } else {
    bettor.chips = singleDifference(bettor.chips, bettor.oddEvenAmount);
  }

  if (winningNumber == 0) {
    bettor.chips = singleDifference(bettor.chips, bettor.thirdAmount);
  } else if (isLetter(bettor.thirdBet, blockLetters[blockOf(winningNumber)])) {
    bettor.chips = singleSum(bettor.chips, singleProduct(3, bettor.thirdAmount));
  } else {
    bettor.chips = singleDifference(bettor.chips, bettor.thirdAmount);
  }
}

// Prints each balance as it stands, so the bets must be settled before this is called.
void RouletteGame::showResults() {
  con.locate(19, 1);
  con.printString("PLAYER    CHIPS LEFT");
  for (int p = 1; p <= seatedPlayers(); ++p) {
    con.printString("#", PrintEnd::stay);
    con.printNumber(p, PrintEnd::zone);
    con.printNumber(player(p).chips);
  }
  con.locate(19, 41);
  con.printString("THE WINNING BETS ARE");
  con.locate(21, 35);
  con.printString("#", PrintEnd::stay);
  con.printNumber(winningNumber);
  con.locate(21, 47);
  con.printString(isEven(winningNumber) ? "EVEN" : "ODD");
  // For 0 the "EVEN" just printed is overwritten by "NONE", which has the same length and covers
  // it fully. The block label is looked up only for 1 to 36; 14 gives "2nd THIRD".
  if (winningNumber == 0) {
    con.locate(21, 47);
    con.printString("NONE");
    con.locate(21, 58);
    con.printString("NONE");
  } else {
    con.locate(21, 58);
    con.printString(blockLabels[blockOf(winningNumber)]);
  }
}

}  // namespace roulette
