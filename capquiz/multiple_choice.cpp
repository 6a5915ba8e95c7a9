// The multiple-choice quiz: a state and four capitals to choose from.
#include <string>

#include "capquiz.hpp"

namespace capquiz {

using console::Console;
using console::PrintEnd;

namespace {

// Three other states, all different from q and from one another; any
// clash starts the three draws over.
void drawWrongChoices(Console& con, int q, int& r1, int& r2, int& r3) {
  for (;;) {
    do {
      r1 = drawIndex(con);
    } while (r1 == q);
    r2 = drawIndex(con);
    if (r2 == q || r2 == r1) continue;
    r3 = drawIndex(con);
    if (r3 == q || r3 == r1 || r3 == r2) continue;
    return;
  }
}

int waitForSlot(Console& con) {
  for (;;) {
    const console::KeyString key = con.pollKey();
    if (key.size() == 1 && key[0] >= '1' && key[0] <= '4') return key[0] - '0';
  }
}

}  // namespace

bool askMultipleChoice(Console& con, Quiz& quiz) {
  const int q = pickQuestion(con, quiz);
  int r1 = 0, r2 = 0, r3 = 0;
  drawWrongChoices(con, q, r1, r2, r3);
  const int p = drawIndex(con, 4);
  // Counted on from slot p, wrapping from 4 to 1: q, r1, r2, r3.
  const int inOrder[4] = {q, r1, r2, r3};
  int slotState[5] = {};
  for (int k = 0; k < 4; ++k) slotState[(p - 1 + k) % 4 + 1] = inOrder[k];

  con.locate(8, 20);
  con.setColor(14);
  con.printString("What is the capital of", PrintEnd::newline);  // wraps to row 9
  con.setColor(15);
  con.printString(quiz.stateNames[q], PrintEnd::newline);
  con.setColor(14);
  for (int slot = 1; slot <= 4; ++slot) {
    con.locate(11 + slot, 15);
    con.printString("<", PrintEnd::stay);
    con.printString(std::to_string(slot), PrintEnd::stay);
    con.printString("> ", PrintEnd::stay);
    con.printString(quiz.capitalNames[slotState[slot]], PrintEnd::newline);
  }

  const int n = waitForSlot(con);
  const bool right = n == p;
  showVerdict(con, right);
  if (!right) showCorrection(con, quiz, q);
  return finishQuestion(con, quiz, q, right);
}

void runMultipleChoice(Console& con, Quiz& quiz) { runQuiz(con, quiz, askMultipleChoice); }

}  // namespace capquiz
