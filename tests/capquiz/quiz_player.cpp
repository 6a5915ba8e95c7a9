/*
 * Plays the quiz from its screen: each time the program runs out of keys, act() reads the console,
 * decides which screen it is and types the next key. A question goes to answer(), which works out
 * the state asked and keeps what it expects in pending_; the bar that follows goes to
 * checkAnswered(), which compares the screen with pending_ and adds it to the quiz. awaitingBar_
 * keeps the two in turn, and a screen out of turn stops the run with an exception. A quiz must
 * have been started, from the menu or by startQuiz, before a question shows.
 */
#include "quiz_player.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <stdexcept>

namespace capquiz_test {

// The order is part of the tests: a state's number is its place here counted from 1, so Tennessee
// is 5, and it must match the quiz's own lists. No state or capital occurs twice, so either one is
// enough to find the number.
const StatePair statePairs[50] = {
    {"South Carolina", "Columbia"},
    {"Georgia", "Atlanta"},
    {"Florida", "Tallahassee"},
    {"Kentucky", "Frankfort"},
    {"Tennessee", "Nashville"},
    {"Alabama", "Montgomery"},
    {"Mississippi", "Jackson"},
    {"Arkansas", "Little Rock"},
    {"Louisiana", "Baton Rouge"},
    {"Oklahoma", "Oklahoma City"},
    {"Texas", "Austin"},
    {"Montana", "Helena"},
    {"Idaho", "Boise"},
    {"Wyoming", "Cheyenne"},
    {"Colorado", "Denver"},
    {"New Mexico", "Santa Fe"},
    {"Arizona", "Phoenix"},
    {"Utah", "Salt Lake City"},
    {"Nevada", "Carson City"},
    {"Washington", "Olympia"},
    {"Oregon", "Salem"},
    {"California", "Sacramento"},
    {"Maine", "Augusta"},
    {"Massachusetts", "Boston"},
    {"New Hampshire", "Concord"},
    {"Vermont", "Montpelier"},
    {"Rhode Island", "Providence"},
    {"Connecticut", "Hartford"},
    {"New York", "Albany"},
    {"New Jersey", "Trenton"},
    {"Pennsylvania", "Harrisburg"},
    {"Ohio", "Columbus"},
    {"Indiana", "Indianapolis"},
    {"Illinois", "Springfield"},
    {"Michigan", "Lansing"},
    {"Wisconsin", "Madison"},
    {"Minnesota", "St. Paul"},
    {"Iowa", "Des Moines"},
    {"Missouri", "Jefferson City"},
    {"North Dakota", "Bismarck"},
    {"South Dakota", "Pierre"},
    {"Nebraska", "Lincoln"},
    {"Kansas", "Topeka"},
    {"Delaware", "Dover"},
    {"Maryland", "Annapolis"},
    {"Virginia", "Richmond"},
    {"West Virginia", "Charleston"},
    {"North Carolina", "Raleigh"},
    {"Alaska", "Juneau"},
    {"Hawaii", "Honolulu"},
};

// Gives 1 to 50, or 0 when nothing matches exactly, letter case included. Callers must rule out 0
// before using the number as an index.
int stateIndexOf(const std::string& state) {
  for (int i = 0; i < 50; ++i) {
    if (state == statePairs[i].state) return i + 1;
  }
  return 0;
}

int stateIndexOfCapital(const std::string& capital) {
  for (int i = 0; i < 50; ++i) {
    if (capital == statePairs[i].capital) return i + 1;
  }
  return 0;
}

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  // Only trailing blanks go; leading ones show the column where a text starts, and the checks
  // depend on them.
  return text;
}

// Builds the row as it should read with text starting at column, counted from 1: column 10 puts
// nine blanks in front. A column of 0 would ask for a string of enormous length.
std::string atColumn(int column, const std::string& text) { return trimmed(std::string(column - 1, ' ') + text); }

namespace {

// These three texts are 39 characters long, blanks included, and are compared with the first 39
// columns of their rows. Column 40 is not part of the bar.
const char* const nextBar = " Hit any key for new selection (X=Esc) ";
const char* const endRow24 = " You have been quizzed on all available";
const char* const endRow25 = " selections-hit any key for the menu   ";
// In these attribute bytes the high digit is the background and the low digit the text colour:
// 0x1E is yellow (14) on blue (1).
constexpr int blackOnGreen = 0x20;
constexpr int yellowOnBlue = 0x1E;
constexpr int whiteOnBlue = 0x1F;
constexpr int lightGreenOnBlue = 0x1A;
constexpr int whiteOnRed = 0x4F;

struct CellColour {
  int row, column, attribute;
};

// q must be 1 to 50; 0 would read before the start of the array.
std::string capitalOf(int q) { return statePairs[q - 1].capital; }
std::string stateOf(int q) { return statePairs[q - 1].state; }

// Letter case varied from question to question: it must not matter.
std::string inSomeCase(std::string text, int n) {
  // Question 3 gets all small letters, question 4 all capitals and question 5 the table's own
  // spelling. The cast matters because tolower and toupper are undefined for negative values other
  // than EOF.
  for (char& c : text) {
    if (n % 3 == 0) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (n % 3 == 1) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return text;
}

std::string percentText(int correct, int quizzed) {
  // Whole-number division drops the fraction: 2 of 3 gives 66, padded to three places as " 66".
  // quizzed must not be 0, and correct must not exceed it, or the digits could outgrow the field
  // and the padding length would wrap round.
  std::string digits = std::to_string(correct * 100 / quizzed);
  return std::string(3 - digits.size(), ' ') + digits;
}

// The failure records the screen for the test report, and the exception then stops play, because
// the player's state no longer fits what is shown.
[[noreturn]] void unexpectedScreen(const std::string& why, const std::string& screen) {
  ADD_FAILURE() << why << "\n" << screen;
  throw std::runtime_error(why);
}

}  // namespace

QuizPlayer::QuizPlayer(testing_support::HeadlessConsole& h) : h_(h) {
  h_.platform.setIdleLimit(console::platform::seconds(10));
  // The callback keeps this object's address, so the player must stay in place and alive for as
  // long as the console may run out of keys.
  h_.platform.whenOutOfKeys([this] { act(); });
}

// Tests that ask questions without going through the menu call this themselves, since answer()
// needs a quiz to add to.
void QuizPlayer::startQuiz(QuizKind kind) {
  quizzes.push_back(PlayedQuiz{kind, {}});
  askedInQuiz_.clear();
  correctInQuiz_ = 0;
}

void QuizPlayer::act() {
  if (h_.con.width() != 40) return;  // not the quiz's screen (the closing notice)
  if (row(1).find("U.S. STATES & CAPITALS") != std::string::npos && row(20).find("ENTER CHOICE") != std::string::npos) {
    if (awaitingBar_) unexpectedScreen("the menu came before the bar", h_.screen());
    ++menusShown;
    menuScreens.push_back(h_.screen());
    // With no menu key left the player chooses 4, which ends the run, so a test lists only the
    // quizzes it wants.
    std::string key = "4";
    if (!menuKeys.empty()) {
      key = menuKeys.front();
      menuKeys.pop_front();
    }
    if (key == "1") startQuiz(QuizKind::trueFalse);
    if (key == "2") startQuiz(QuizKind::multipleChoice);
    if (key == "3") startQuiz(QuizKind::fillIn);
    h_.platform.type(key);
    return;
  }
  // Both bars are recognised by row 24 alone. Any other screen 40 columns wide is taken for a
  // question, and answer() rejects it if it is not one.
  const std::string bar = h_.row(24).substr(0, 39);
  if (bar == nextBar || bar == endRow24) {
    checkAnswered();
    return;
  }
  answer();
}

void QuizPlayer::answer() {
  if (quizzes.empty() || awaitingBar_) unexpectedScreen("not a question", h_.screen());
  PlayedQuiz& quiz = quizzes.back();
  // The question joins the list only in checkAnswered, so its number is one more than the size;
  // checkAnswered counts the same way.
  const int n = static_cast<int>(quiz.questions.size()) + 1;
  const int quizNumber = static_cast<int>(quizzes.size()) - 1;
  const bool right = answerRight(quizNumber, n);
  // Starts from an empty record, or slotCapitals would still hold the capitals of the question
  // before.
  pending_ = AskedQuestion{};
  pending_.kind = quiz.kind;
  pending_.expectRight = right;
  pending_.questionScreen = h_.screen();
  std::string keys;

  switch (quiz.kind) {
    case QuizKind::trueFalse: {
      // The capital decides which state is being asked about; the state named below it may be
      // another one.
      pending_.q = stateIndexOfCapital(row(8));
      pending_.shown = stateIndexOf(row(10));
      if (pending_.q == 0 || pending_.shown == 0 || row(9) != "is the capital of" ||
          row(13) != atColumn(10, "<T> = True") || row(14) != atColumn(10, "<F> = False")) {
        unexpectedScreen("not a true-or-false question", h_.screen());
      }
      pending_.statementTrue = pending_.shown == pending_.q;
      EXPECT_FALSE(expectEveryStateOnce && askedInQuiz_.count(pending_.shown))
          << "the statement names a state already asked: " << stateOf(pending_.shown);
      // T is typed to be right about a true statement or wrong about a false one; in the other two
      // cases it is F.
      const bool sayTrue = right == pending_.statementTrue;
      keys = sayTrue ? "T" : "F";
      // Even questions use the small letter, so both cases of the key are tried.
      if (n % 2 == 0) keys[0] = static_cast<char>(std::tolower(keys[0]));
      break;
    }
    case QuizKind::multipleChoice: {
      pending_.q = stateIndexOf(row(10));
      if (pending_.q == 0 || row(9) != "What is the capital of") {
        unexpectedScreen("not a multiple-choice question", h_.screen());
      }
      std::set<std::string> different;
      int rightSlots = 0;
      for (int slot = 1; slot <= 4; ++slot) {
        const std::string line = h_.row(11 + slot);
        // Slots 1 to 4 are on rows 12 to 15: 14 blanks and a mark such as "<1> " fill 18 columns,
        // so the capital starts in column 19.
        EXPECT_EQ(line.substr(0, 18), std::string(14, ' ') + "<" + std::to_string(slot) + "> ");
        const std::string capital = trimmed(line.substr(18));
        EXPECT_NE(stateIndexOfCapital(capital), 0) << "not a capital: " << capital;
        pending_.slotCapitals.push_back(capital);
        different.insert(capital);
        if (capital == capitalOf(pending_.q)) {
          ++rightSlots;
          pending_.rightSlot = slot;
        }
      }
      EXPECT_EQ(different.size(), 4u) << h_.screen();
      EXPECT_EQ(rightSlots, 1) << h_.screen();
      if (rightSlots != 1) unexpectedScreen("no single right capital", h_.screen());
      // The wrong choice is the next slot, going round after the last: 2 gives 3 and 4 gives 1,
      // never the right one.
      const int slot = right ? pending_.rightSlot : pending_.rightSlot % 4 + 1;
      keys = std::to_string(slot);
      break;
    }
    case QuizKind::fillIn: {
      pending_.capitalAsked = row(11) == "What is the capital of";
      if (pending_.capitalAsked) {
        pending_.q = stateIndexOf(row(12));
      } else {
        pending_.q = stateIndexOfCapital(row(11));
        // Setting q to 0 sends a wrong second line to the same failure as an unknown capital.
        if (row(12) != "is the Capital of what State?") pending_.q = 0;
      }
      if (pending_.q == 0 || !row(15).empty()) unexpectedScreen("not a fill-in question", h_.screen());
      const std::string expected = pending_.capitalAsked ? capitalOf(pending_.q) : stateOf(pending_.q);
      if (fillInEntry) {
        std::tie(keys, pending_.expectRight) = fillInEntry(pending_.capitalAsked, pending_.q);
      } else if (right) {
        keys = inSomeCase(expected, n);
      } else {
        // Wrong entries are empty on odd questions and lack their last character on even ones,
        // such as "Nashvill".
        keys = n % 2 ? "" : expected.substr(0, expected.size() - 1);
      }
      // Kept before the carriage return is added, because row 15 is later compared with the text
      // alone.
      pending_.typed = keys;
      keys += "\r";
      break;
    }
  }
  if (pending_.kind != QuizKind::fillIn) pending_.typed = keys;
  EXPECT_FALSE(expectEveryStateOnce && askedInQuiz_.count(pending_.q)) << "asked twice: " << stateOf(pending_.q);
  awaitingBar_ = true;
  h_.platform.type(keys);
}

void QuizPlayer::checkAnswered() {
  if (!awaitingBar_ || quizzes.empty()) unexpectedScreen("a bar with no answer before it", h_.screen());
  PlayedQuiz& quiz = quizzes.back();
  const int n = static_cast<int>(quiz.questions.size()) + 1;
  const int quizNumber = static_cast<int>(quizzes.size()) - 1;
  AskedQuestion& a = pending_;
  const int q = a.q;
  // Counted before the tallies are compared, since the screen already includes this answer.
  if (a.expectRight) ++correctInQuiz_;

  if (a.kind == QuizKind::trueFalse) {
    const bool saidTrue = a.typed == "T" || a.typed == "t";
    EXPECT_EQ(row(16), atColumn(10, saidTrue ? " You selected: True" : "You selected: False"));
  }
  if (a.kind == QuizKind::fillIn) {
    EXPECT_EQ(row(15), trimmed(a.typed));
  }

  // The verdicts take columns 16 to 24 and 15 to 25 with their blanks, and the colour checks below
  // test those end columns.
  EXPECT_EQ(row(18), a.expectRight ? atColumn(16, " CORRECT ") : atColumn(15, " INCORRECT "))
      << "question " << n << "\n"
      << h_.screen();
  // A true-or-false question goes uncorrected only when a true statement was called true, so a
  // right F is corrected too. The other kinds are corrected only after a wrong answer.
  const bool corrected = a.kind == QuizKind::trueFalse ? !(a.statementTrue && (a.typed == "T" || a.typed == "t"))
                                                       : !a.expectRight;
  EXPECT_EQ(row(20), corrected ? capitalOf(q) : "") << h_.screen();
  EXPECT_EQ(row(21), corrected ? "is the capital of" : "") << h_.screen();
  EXPECT_EQ(row(22), corrected ? stateOf(q) : "") << h_.screen();

  EXPECT_EQ(row(2), "Total quizzed = " + std::to_string(n)) << h_.screen();
  EXPECT_EQ(row(3),
            "Total correct = " + std::to_string(correctInQuiz_) + " ..... " + percentText(correctInQuiz_, n) + "%")
      << h_.screen();

  // The names in white, the other texts in yellow, the verdict white on red
  // and the tallies light green, all on blue.
  std::vector<CellColour> colours = {{2, 1, lightGreenOnBlue},
                                     {2, 17, lightGreenOnBlue},
                                     {3, 1, lightGreenOnBlue},
                                     {3, static_cast<int>(row(3).size()), lightGreenOnBlue},
                                     {18, a.expectRight ? 16 : 15, whiteOnRed},
                                     {18, a.expectRight ? 24 : 25, whiteOnRed}};
  if (corrected) colours.insert(colours.end(), {{20, 1, whiteOnBlue}, {21, 1, yellowOnBlue}, {22, 1, whiteOnBlue}});
  switch (a.kind) {
    case QuizKind::trueFalse:
      colours.insert(colours.end(), {{8, 1, whiteOnBlue},
                                     {9, 1, yellowOnBlue},
                                     {10, 1, whiteOnBlue},
                                     {13, 10, yellowOnBlue},
                                     {14, 10, yellowOnBlue},
                                     {16, 11, yellowOnBlue}});
      break;
    case QuizKind::multipleChoice:
      colours.insert(colours.end(), {{9, 1, yellowOnBlue}, {10, 1, whiteOnBlue}});
      for (int r = 12; r <= 15; ++r) colours.insert(colours.end(), {{r, 15, yellowOnBlue}, {r, 19, yellowOnBlue}});
      break;
    case QuizKind::fillIn:
      colours.insert(colours.end(), {{11, 1, a.capitalAsked ? yellowOnBlue : whiteOnBlue},
                                     {12, 1, a.capitalAsked ? whiteOnBlue : yellowOnBlue}});
      // An empty entry leaves no character on row 15 whose colour could be checked.
      if (!a.typed.empty()) colours.push_back({15, 1, whiteOnBlue});
      break;
  }
  for (const CellColour& c : colours) {
    EXPECT_EQ(h_.attribute(c.row, c.column), c.attribute)
        << "row " << c.row << ", column " << c.column << ", question " << n << "\n"
        << h_.screen();
  }

  a.lastOfQuiz = h_.row(24).substr(0, 39) == endRow24;
  // The closing bar must come at question 50 and at no other.
  EXPECT_EQ(a.lastOfQuiz, n == 50) << "question " << n;
  if (a.lastOfQuiz) {
    EXPECT_EQ(h_.row(25).substr(0, 39), endRow25);
    EXPECT_EQ(h_.attribute(25, 39), blackOnGreen);
  } else {
    EXPECT_EQ(row(25), "");
  }
  EXPECT_EQ(h_.attribute(24, 1), blackOnGreen);
  EXPECT_EQ(h_.attribute(24, 39), blackOnGreen);
  EXPECT_EQ(h_.attribute(24, 40), yellowOnBlue);

  a.answeredScreen = h_.screen();
  askedInQuiz_.insert(q);
  // The record is added only now, with its verdict checked and its screen captured, so a question
  // that stops the run never reaches the list.
  quiz.questions.push_back(a);
  awaitingBar_ = false;
  // quizNumber counts from 0 but n from 1, so a test that leaves the fourth quiz at its tenth
  // question looks for 3 and 10.
  h_.platform.press(barKey(quizNumber, n));
}

}  // namespace capquiz_test
