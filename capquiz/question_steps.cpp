// The steps every kind of question shares: the draws, the verdict, the
// correction, and the tallies with the wait for the next step.
#include "capquiz.hpp"

namespace capquiz {

using console::Console;
using console::PrintEnd;

int drawIndex(Console& con, int count) { return static_cast<int>(con.randomUnit() * static_cast<float>(count)) + 1; }

int pickQuestion(Console& con, const Quiz& quiz) {
  // An emptied name marks a state already asked, so draws repeat until they hit one still left. At
  // least one name must be non-empty, or the loop never ends.
  for (;;) {
    const int q = drawIndex(con);
    if (!quiz.stateNames[q].empty()) return q;
  }
}

void showVerdict(Console& con, bool right) {
  con.setColor(15, 4);
  if (right) {
    // Nine characters from column 16 and eleven from column 15 both centre on column 20.
    con.locate(18, 16);
    con.printString(" CORRECT ", PrintEnd::newline);
  } else {
    con.locate(18, 15);
    con.printString(" INCORRECT ", PrintEnd::newline);
  }
  con.setColor(14, 1);
}

void runQuiz(Console& con, Quiz& quiz, bool (*ask)(Console&, Quiz&)) {
  con.clearScreen();
  quiz.quizzedCount = 0;
  quiz.correctCount = 0;
  // Only the tallies start afresh, not the names. A step ending in finishQuestion stops by count,
  // so stateNames must be full here, or pickQuestion runs out of names first.
  while (ask(con, quiz)) {
  }
}

void showStatement(Console& con, int row, const std::string& capital, const std::string& state) {
  con.locate(row, 1);
  con.setColor(15);
  con.printString(capital, PrintEnd::newline);
  con.setColor(14);
  con.printString("is the capital of", PrintEnd::newline);
  con.setColor(15);
  con.printString(state, PrintEnd::newline);
  con.setColor(14);
}

void showCorrection(Console& con, const Quiz& quiz, int q) {
  showStatement(con, 20, quiz.capitalNames[q], quiz.stateNames[q]);
}

namespace {

void showTallies(Console& con, const Quiz& quiz) {
  con.setColor(10);
  con.locate(2, 1);
  con.printString("Total quizzed =", PrintEnd::stay);
  con.printNumber(quiz.quizzedCount, PrintEnd::newline);
  con.locate(3, 1);
  con.printString("Total correct =", PrintEnd::stay);
  con.printNumber(quiz.correctCount, PrintEnd::stay);
  con.printString("..... ", PrintEnd::stay);
  // Multiplying first keeps the integer division from dropping to 0: 7 of 9 gives 700 / 9 = 77.
  // finishQuestion counts the question beforehand, so the divisor is at least 1.
  con.printFormatted("###", quiz.correctCount * 100 / quiz.quizzedCount, PrintEnd::stay);
  con.printString("%", PrintEnd::newline);
  con.setColor(14);
}

console::KeyString waitForAnyKey(Console& con) {
  for (;;) {
    console::KeyString key = con.pollKey();
    if (!key.empty()) return key;
  }
}

}  // namespace

bool finishQuestion(Console& con, Quiz& quiz, int q, bool right) {
  // This takes the state out of later draws. showCorrection reads the same name, so it has to run
  // before this call.
  quiz.stateNames[q].clear();
  ++quiz.quizzedCount;
  if (right) ++quiz.correctCount;
  showTallies(con, quiz);

  // After the last state any key ends the quiz, and false stops runQuiz before pickQuestion could
  // search an empty list.
  if (quiz.quizzedCount == stateCount) {
    con.locate(24, 1);
    con.setColor(0, 2);
    con.printString(" You have been quizzed on all available", PrintEnd::stay);
    con.locate(25, 1);
    con.printString(" selections-hit any key for the menu   ", PrintEnd::stay);
    con.setColor(14, 1);
    waitForAnyKey(con);
    con.clearScreen();
    return false;
  }

  con.locate(24, 1);
  con.setColor(0, 2);
  con.printString(" Hit any key for new selection (X=Esc) ", PrintEnd::stay);
  con.setColor(14, 1);
  const console::KeyString key = waitForAnyKey(con);
  con.clearScreen();
  return key != "x" && key != "X";
}

std::string foldToCapitals(std::string text) {
  for (char& c : text) {
    const auto code = static_cast<unsigned char>(c);
    // Codes above 90 move down by 32, so 'a' (97) becomes 'A' (65), while spaces, periods and
    // capitals stay. The unsigned code makes bytes from 128 up count as above 90.
    if (code > 90) c = static_cast<char>(code - 32);
  }
  return text;
}

}  // namespace capquiz
