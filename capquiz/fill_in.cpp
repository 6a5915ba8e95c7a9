// The fill-in-the-blank quiz: type the capital of a state, or the state of a capital.
#include "capquiz.hpp"

namespace capquiz {

using console::Console;
using console::PrintEnd;

bool askFillIn(Console& con, Quiz& quiz) {
  const int q = pickQuestion(con, quiz);
  const bool capitalAsked = con.randomUnit() > 0.5f;
  const std::string expected = foldToCapitals(capitalAsked ? quiz.capitalNames[q] : quiz.stateNames[q]);

  con.locate(11, 1);
  if (capitalAsked) {
    con.setColor(14);
    con.printString("What is the capital of", PrintEnd::newline);
    con.setColor(15);
    con.printString(quiz.stateNames[q], PrintEnd::newline);
    con.setColor(14);
  } else {
    con.setColor(15);
    con.printString(quiz.capitalNames[q], PrintEnd::newline);
    con.setColor(14);
    con.printString("is the Capital of what State?", PrintEnd::newline);
  }

  con.locate(15, 1);
  con.setColor(15);
  const std::string typed = foldToCapitals(con.inputLine("", true));
  con.setColor(14);

  // Case does not matter; every space and full stop does.
  const bool right = typed == expected;
  showVerdict(con, right);
  if (!right) showCorrection(con, quiz, q);
  return finishQuestion(con, quiz, q, right);
}

void runFillIn(Console& con, Quiz& quiz) { runQuiz(con, quiz, askFillIn); }

}  // namespace capquiz
