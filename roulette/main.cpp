/*
 * Hands the roulette flow to runProgram, whose result becomes the exit status.
 */
#include "roulette/roulette_game.hpp"

int main() { return console::runProgram(roulette::runRoulette); }
