#include "command_line.hpp"
#include "console/console.hpp"
#include "game_flow.hpp"

int main(int argc, char** argv) {
  mazechase::CommandLine line(argc, argv);
  if (line.status) return *line.status;
  // Always recorded, so that each game that enters the table keeps its replay.
  return console::runProgram(line.argc(), line.argv(), mazechase::runMazeGame, mazechase::programFacts());
}
