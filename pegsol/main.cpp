/*
 * Runs the puzzle through the console's runProgram, whose result becomes the exit status.
 */
#include "console/console.hpp"
#include "pegsol/pegsol.hpp"

int main() { return console::runProgram(pegsol::runPegsol); }
