// The maze chase program: the table, the number of ghosts, the screens of
// play, game over with the name entry, and another game or the closing notice.
#pragma once

#include <filesystem>

#include "console/console.hpp"
#include "maze_game.hpp"
#include "score_file.hpp"
#include "top_ten.hpp"

namespace mazechase {

// The program, with its score file in the current directory. Never returns.
[[noreturn]] void runMazeGame(console::Console& con);
// The same with the score file kept in the given directory.
[[noreturn]] void runMazeGameAt(console::Console& con, const std::filesystem::path& scoreDirectory);

// The seed for the random generator: the two digits of the seconds as the
// low and the high byte of a 16-bit number.
int seedFromTime(const std::string& timeOfDay);
// Asks until the answer is 1 to 4.
int askGhostCount(console::Console& con);
// One line on row 22 under the table saying what went wrong with the score
// file, if anything (on row 23: with the replay kept beside it).
void showScoreFileProblem(console::Console& con, const std::string& problem, int row = 22);
// Play is lost: the name entry when the score reaches the table, the table
// stored (unless the score file must not be replaced) with the game's replay
// beside it, and shown, then the
// question for another game. Returns to play again.
void gameOver(console::Console& con, const MazeGame& game, TopTen& table, const std::filesystem::path& scoreDirectory,
              const ScoreFileReport& scoreFile);
[[noreturn]] void leaveGame(console::Console& con);

}  // namespace mazechase
