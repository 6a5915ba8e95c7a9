/*
 * Hands the command line and runRoulette to the console library and returns its result.
 */
#include "roulette_game.hpp"

int main(int argc, char** argv) { return console::runProgram(argc, argv, roulette::runRoulette); }
