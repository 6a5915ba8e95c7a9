// The roulette program from the rules screen to the closing notice.
#include "../notice/closing_notice.hpp"
#include "console/console.hpp"
#include "roulette_game.hpp"

namespace roulette {

using console::PrintEnd;

// Tries each next player number against the typed count: 3.9 seats 3, since 4 <= 3.9 fails, and
// 0.5 seats nobody. The maxPlayers bound keeps the numbers passed to player(p) inside the array of
// four.
int RouletteGame::seatedPlayers() const {
  int seated = 0;
  while (seated < maxPlayers && static_cast<float>(seated + 1) <= playerCount) ++seated;
  return seated;
}

void RouletteGame::showRules() {
  con.clearScreen();
  con.tabTo(30);
  con.printString("EUROPEAN ROULETTE");
  con.tabTo(27);
  con.printString("Written by A.Kerr, 1985");
  con.tabTo(21);
  con.printString("A Bluebird Software Exchange title");
  con.printString("");
  con.printString("    Unlike the 'Roulette Game of Chance' that is used in the United");
  con.printString("States which has a O bet and a OO bet, thus increasing the odds for the house,");
  con.printString("the European game has only one possible bet ( O ) where all the side bets");
  con.printString("of ODD/EVEN or 1st THIRD/2nd THIRD/3rd THIRD cannot be won. Picking the number");
  con.printString("pays 35 to 1, ODD/EVEN pays 2 to 1 and the blocks of twelve pays 3 to 1.");
  con.printString("To choose the side bets, type the first letter (ie. O for (O)dd) at the prompt.");
  con.printString("");
  con.printString("    This game can be played by one to four players. Each player is allowed");
  con.printString("to buy up to 1,000 chips. When asked which number to bet on, you must ");
  con.printString("respond with a number from O to 36. You have a choice of whether to bet on odd");
  con.printString("or even, and / or bet on a block of one third of the numbers (excluding O).");
  con.printString("To skip a bet, except for the number bet, press ENTER at the prompt. Pressing");
  con.printString("ENTER for the number bet will toggle the O number. This game will allow you to");
  con.printString("go in the hole. How far you go in, is just between you and your terminal.");
  con.locate(21, 10);
  con.printString("0 to end game and exit");
}

// Zero passes the test as well as 1 to 4; runRoulette takes it as the wish to end, as the rules
// screen promises.
void RouletteGame::askPlayerCount() {
  // The table seats four: a larger count is refused with a beep and asked again.
  for (;;) {
    con.locate(20, 10);
    playerCount = con.inputSingle("NUMBER OF PLAYERS (max. 4)");
    if (playerCount <= static_cast<float>(maxPlayers)) return;
    con.beep();
    con.locate(20, 10);
    // From column 10, 71 cells reach column 80, which takes in the prompt and the refused entry
    // before the question is put again.
    con.skipSpaces(71);
  }
}

void RouletteGame::buyChips() {
  for (int p = 1; p <= seatedPlayers(); ++p) {
    con.locate(22, 10);
    con.printString("PLAYER ", PrintEnd::stay);
    con.printNumber(p);
    con.locate(23, 10);
    Player& buyer = player(p);
    buyer.chips = con.inputSingle("HOW MANY CHIPS (max. 1000)");
    // Too large a purchase is cut down without asking again: 1500 typed becomes 1000 chips.
    if (buyer.chips > 1000) buyer.chips = 1000;
    // Both rows are blanked before the next player is asked, as the same two rows serve each
    // player in turn.
    con.locate(22, 10);
    con.skipSpaces(21);
    con.locate(23, 10);
    con.skipSpaces(35);
  }
}

// The order matters: all bets are in before the number is drawn, and the hub display and the
// settlement both read winningNumber, so they follow the draw.
void RouletteGame::playSpin() {
  drawLayout();
  con.locate(20, 10);
  con.printString("PLACE YOUR BETS, PLEASE        ");
  for (int p = 1; p <= seatedPlayers(); ++p) takeBets(p);
  turnWheel();
  drawWinningNumber();
  showWinningNumber(winningNumber);
  for (int p = 1; p <= seatedPlayers(); ++p) settleBets(p);
  showResults();
}

// Anything but a single Y or y, an empty answer included, ends the game. The screen is cleared
// only on yes, because playSpin then draws the whole table again and old bet marks must not show
// through.
bool RouletteGame::askPlayAgain() {
  con.locate(23, 35);
  const std::string answer = con.inputText("DO YOU WANT TO PLAY AGAIN (Y/N) ");
  if (answer != "Y" && answer != "y") return false;
  con.clearScreen();
  return true;
}

void runRoulette(console::Console& con) {
  RouletteGame game(con);
  // The rules, the table and the marks stay where they are drawn after a mistyped entry.
  con.setRedoKeepsScreen(true);
  game.showRules();
  game.askPlayerCount();
  if (game.playerCount != 0) {
    // Chips are bought once, ahead of the loop, so a further spin goes on with the same Player
    // records. A count of zero skips the purchase, the graphics mode and the spins, and goes
    // straight to the notice.
    game.buyChips();
    con.setScreenMode(console::ScreenMode::graphics);
    do {
      game.playSpin();
    } while (game.askPlayAgain());
  }
  notice::showClosingNotice(con, notice::NoticeKind::roulette);
}

}  // namespace roulette
