// The states and capitals quiz: its records and the steps of its flow, in the
// order the player meets them (start, menu, the three kinds of quiz).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/console.hpp"

namespace capquiz {

inline constexpr int stateCount = 50;

// The lists every quiz works on. Entries are numbered 1 to 50; entry 0 is unused.
struct Quiz {
  std::array<std::string, stateCount + 1> stateNames;    // empty once asked in this quiz
  std::array<std::string, stateCount + 1> capitalNames;  // never changes
  std::int16_t quizzedCount = 0;
  std::int16_t correctCount = 0;
};

// The whole program: 40 columns in yellow on blue, one seeding, then the menu
// until the player leaves through the closing notice.
void runCapquiz(console::Console& con);

// Fills stateNames and capitalNames from the stored sequence of 100 names.
void loadLists(Quiz& quiz);
// One visit of the menu: loads the lists, draws, waits for 1-4 and runs that
// quiz, returning when the quiz is over; 4 ends the program.
void showMenu(console::Console& con, Quiz& quiz);

// A whole quiz of each kind; each returns when the player goes back to the menu.
void runTrueFalse(console::Console& con, Quiz& quiz);
void runMultipleChoice(console::Console& con, Quiz& quiz);
void runFillIn(console::Console& con, Quiz& quiz);

// One question of each kind, through its finishQuestion; true when the player
// asked for the next question of the same quiz.
bool askTrueFalse(console::Console& con, Quiz& quiz);
bool askMultipleChoice(console::Console& con, Quiz& quiz);
bool askFillIn(console::Console& con, Quiz& quiz);

// Shared by the three kinds.
// Start of each quiz: a clear screen and both tallies at 0, then questions
// asked with `ask` until the player goes back to the menu.
void runQuiz(console::Console& con, Quiz& quiz, bool (*ask)(console::Console&, Quiz&));
// "CAPITAL / is the capital of / STATE" on three rows from `row`, names in white.
void showStatement(console::Console& con, int row, const std::string& capital, const std::string& state);
int drawIndex(console::Console& con, int count = stateCount);
int pickQuestion(console::Console& con, const Quiz& quiz);
void showVerdict(console::Console& con, bool right);
void showCorrection(console::Console& con, const Quiz& quiz, int q);
bool finishQuestion(console::Console& con, Quiz& quiz, int q, bool right);

// Small letters to capitals the quiz's way: 32 off every code above 90.
std::string foldToCapitals(std::string text);

}  // namespace capquiz
