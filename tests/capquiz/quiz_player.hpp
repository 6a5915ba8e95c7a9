// A scripted quiz player for the headless console: whenever the quiz waits
// with no key left, it reads the screen, checks what the last answer brought
// (verdict, correction, tallies, the bar) and types the next key as a player would.
#pragma once

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/headless_console.hpp"

namespace capquiz_test {

enum class QuizKind { trueFalse, multipleChoice, fillIn };

// The fifty states and capitals as the quiz must pair them, written out here on
// their own so that the game's table is checked, not trusted.
struct StatePair {
  const char* state;
  const char* capital;
};
extern const StatePair statePairs[50];
int stateIndexOf(const std::string& state);           // 1-50, or 0
int stateIndexOfCapital(const std::string& capital);  // 1-50, or 0

// Rows read back from the screen, trailing blanks removed.
std::string trimmed(std::string text);
// Text as it stands on a row when printed from the given column.
std::string atColumn(int column, const std::string& text);

struct AskedQuestion {
  QuizKind kind = QuizKind::trueFalse;
  int q = 0;                              // the state asked
  int shown = 0;                          // true or false: the state named in the statement
  bool statementTrue = false;             // true or false
  int rightSlot = 0;                      // multiple choice: 1-4
  std::vector<std::string> slotCapitals;  // multiple choice: the four capitals shown
  bool capitalAsked = false;              // fill-in
  std::string typed;                      // what the player typed as the answer
  bool expectRight = false;
  bool lastOfQuiz = false;     // the end rows came in place of the bar
  std::string questionScreen;  // before the answer
  std::string answeredScreen;  // after the answer, at the bar
};

struct PlayedQuiz {
  QuizKind kind = QuizKind::trueFalse;
  std::vector<AskedQuestion> questions;
};

class QuizPlayer {
 public:
  explicit QuizPlayer(testing_support::HeadlessConsole& h);

  // --- How to play ---
  // Keys typed at the menu, one per visit; "4" once they have run out.
  std::deque<std::string> menuKeys;
  // Whether to answer question n (1-based within its quiz) of quiz number
  // quizNumber (0-based) right.
  std::function<bool(int quizNumber, int n)> answerRight = [](int, int) { return true; };
  // The key typed at the bar after question n; 'n' unless told.
  std::function<console::platform::Key(int quizNumber, int n)> barKey = [](int, int) {
    return console::platform::Key{'n', 0};
  };
  // Fill-in: the text to type and whether it must be judged right; unset means
  // the expected name in mixed letter cases, or a wrong entry.
  std::function<std::pair<std::string, bool>(bool capitalAsked, int q)> fillInEntry;

  // Questions asked straight from a test, with no menu before them; such a
  // test may ask one state again and again.
  void startQuiz(QuizKind kind);
  bool expectEveryStateOnce = true;

  // --- What happened ---
  int menusShown = 0;
  std::vector<std::string> menuScreens;
  std::vector<PlayedQuiz> quizzes;

 private:
  void act();
  void answer();
  void checkAnswered();
  std::string row(int r) const { return trimmed(h_.row(r)); }

  testing_support::HeadlessConsole& h_;
  bool awaitingBar_ = false;
  AskedQuestion pending_;
  std::set<int> askedInQuiz_;
  int correctInQuiz_ = 0;
};

}  // namespace capquiz_test
