// The true-or-false quiz: a capital and a state, and is it true?
#include "capquiz.hpp"

namespace capquiz {

using console::Console;
using console::PrintEnd;

namespace {

bool otherStateLeft(const Quiz& quiz, int q) {
  for (int i = 1; i <= stateCount; ++i) {
    if (i != q && !quiz.stateNames[i].empty()) return true;
  }
  return false;
}

bool waitForTrueOrFalse(Console& con) {
  for (;;) {
    const console::KeyString key = con.pollKey();
    if (key == "t" || key == "T") return true;
    if (key == "f" || key == "F") return false;
  }
}

}  // namespace

bool askTrueFalse(Console& con, Quiz& quiz) {
  const int q = pickQuestion(con, quiz);
  bool statementTrue = con.randomUnit() > 0.5f;
  int shown = q;
  // A false statement names another state not yet asked. On the last state
  // left there is none, so the statement is shown true instead.
  if (!statementTrue && !otherStateLeft(quiz, q)) statementTrue = true;
  if (!statementTrue) {
    do {
      shown = drawIndex(con);
    } while (shown == q || quiz.stateNames[shown].empty());
  }

  showStatement(con, 8, quiz.capitalNames[q], quiz.stateNames[shown]);
  con.locate(13, 10);
  con.printString("<T> = True", PrintEnd::newline);
  con.locate(14, 10);
  con.printString("<F> = False", PrintEnd::newline);

  const bool answer = waitForTrueOrFalse(con);
  con.locate(16, 10);
  con.printString(answer ? " You selected: True" : "You selected: False", PrintEnd::newline);

  const bool right = answer == statementTrue;
  showVerdict(con, right);
  if (!(statementTrue && answer)) showCorrection(con, quiz, q);
  return finishQuestion(con, quiz, q, right);
}

void runTrueFalse(Console& con, Quiz& quiz) { runQuiz(con, quiz, askTrueFalse); }

}  // namespace capquiz
