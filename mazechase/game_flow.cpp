// From the program's start to its end: each game begins with the table and
// the number of ghosts, and ends in the closing notice or another game.
#include "game_flow.hpp"

#include "../notice/closing_notice.hpp"
#include "maze_play.hpp"
#include "maze_screen.hpp"
#include "score_file.hpp"
#include "top_ten_replays.hpp"

namespace mazechase {

namespace {

using console::PrintEnd;

}  // namespace

// Takes the last two characters as a 16-bit number, low byte first: a text ending in "07" gives 48
// + 256 * 55 = 14128. The text must have at least two characters.
int seedFromTime(const std::string& timeOfDay) {
  const auto low = static_cast<unsigned char>(timeOfDay[timeOfDay.size() - 2]);
  const auto high = static_cast<unsigned char>(timeOfDay[timeOfDay.size() - 1]);
  return low + 256 * high;
}

int askGhostCount(console::Console& con) {
  for (;;) {
    con.locate(23, 1);
    const int count = con.inputInteger("How many GHOSTS (1 to 4)");
    if (count >= 1 && count <= 4) return count;
    con.beep();
  }
}

void showScoreFileProblem(console::Console& con, const std::string& problem, int row) {
  if (problem.empty()) return;
  con.locate(row, 1);
  // Cut to 79 characters, one short of a full 80-column row.
  con.printString(problem.substr(0, 79), PrintEnd::stay);
}

void gameOver(console::Console& con, const MazeGame& game, TopTen& table, const std::filesystem::path& scoreDirectory,
              const ScoreFileReport& scoreFile) {
  con.clearScreen();
  // Takes up to eight keys still waiting from play, so that they do not answer the prompts below.
  for (int i = 0; i < 8; ++i) con.pollKey();
  con.clearScreen();
  con.locate(2, 1);

  // A score equal to the tenth does not enter the table.
  if (!(game.score > table.entry(10).score)) {
    con.locate(23, 1);
    con.printString("Your score is ", PrintEnd::stay);
    con.printNumber(game.score, PrintEnd::stay);
  } else {
    con.printString("Your score of", PrintEnd::stay);
    con.printNumber(game.score, PrintEnd::stay);
    con.printString("is one of the ten best so far !!!!!!", PrintEnd::newline);
    con.printString("", PrintEnd::newline);
    const std::string name = con.inputLine("Enter your name..", true);
    // figureCount includes the player, so one less is the number of ghosts: 3 asked for makes 4
    // figures and is stored as 3.
    const ScoreEntry entry = makeEntry(name, game.score, game.screenNumber, game.figureCount - 1);
    // A file that was there but could not be read is not replaced: that would lose its table.
    std::string problem = scoreFile.notStored;
    // Made before the entry is stored, since storing takes what beside() gives; notKept() is asked
    // only afterwards.
    const ReplayKeeper replays(entry);
    if (problem.empty()) {
      problem = storeNewEntry(scoreDirectory, entry, table, replays.beside());
    } else {
      // The entry goes into the table in memory only, so it still shows below, with the reason it
      // was not stored.
      enterScore(table, entry);
    }
    con.clearScreen();
    showTopTen(con, table);
    showScoreFileProblem(con, problem);
    showScoreFileProblem(con, replays.notKept(), 23);
  }

  con.locate(24, 1);
  const std::string answer = con.inputText("Do you want another game ( Y or N )");
  // Any other answer, an empty one included, returns to the loop in runMazeGameAt and starts
  // another game.
  if (!answer.empty() && (answer[0] == 'n' || answer[0] == 'N')) leaveGame(con);
}

void leaveGame(console::Console& con) { notice::showClosingNotice(con, notice::NoticeKind::mazechase); }

void runMazeGameAt(console::Console& con, const std::filesystem::path& scoreDirectory) {
  // Every round of this loop is a new game with everything cleared.
  for (;;) {
    con.randomize(seedFromTime(con.timeOfDayText()));
    MazeGame game;
    con.playMusic("mbt255l14");

    con.clearScreen();
    TopTen table;
    // Read afresh for each game; the report is kept until gameOver, where its notStored decides
    // whether the file may be written.
    const ScoreFileReport scoreFile = readTopTen(scoreDirectory, table);
    showTopTen(con, table);
    showScoreFileProblem(con, scoreFile.message);
    game.figureCount = askGhostCount(con) + 1;
    con.clearScreen();
    drawMaze(con, game.screenNumber);

    // The loop has no exit of its own and counts on leaveGame not coming back: if it returned
    // here, gameOver would run for a game the player had left.
    if (startScreen(con, game) == PlayOutcome::left) leaveGame(con);
    gameOver(con, game, table, scoreDirectory, scoreFile);
  }
}

void runMazeGame(console::Console& con) { runMazeGameAt(con, "."); }

}  // namespace mazechase
