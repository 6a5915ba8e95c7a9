#include "console/console.hpp"
#include "mazechase/game_flow.hpp"
#include "mazechase/score_file.hpp"

int main(int argc, char** argv) {
  return console::runProgram(argc, argv, mazechase::runMazeGame, {mazechase::scoreFileName});
}
