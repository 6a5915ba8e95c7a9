/*
 * Hands the quiz to the console's runner and returns its result.
 */
#include "capquiz.hpp"

int main(int argc, char** argv) { return console::runProgram(argc, argv, capquiz::runCapquiz); }
