/*
 * Hands the command line and runPegsol to console::runProgram, whose result becomes the exit
 * status.
 */
#include "console/console.hpp"
#include "pegsol.hpp"

int main(int argc, char** argv) { return console::runProgram(argc, argv, pegsol::runPegsol); }
