/*
 * Runs the quiz on the default console and returns its exit code.
 */
#include "capquiz/capquiz.hpp"

int main() { return console::runProgram(capquiz::runCapquiz); }
