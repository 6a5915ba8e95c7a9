/*
 * Runs the maze game through console::runProgram, whose result becomes the exit status.
 */
#include "console/console.hpp"
#include "mazechase/game_flow.hpp"

int main() { return console::runProgram(mazechase::runMazeGame); }
