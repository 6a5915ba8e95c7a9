// Running a program in a window instead of the terminal it was started from.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/console.hpp"

namespace console::window {

// Opens the window, runs the program on a console shown in it and returns its exit code.
int runProgram(const std::function<void(Console&)>& program);
// The same, as the command line asks (console::runProgram's options).
int runProgram(int argc, char** argv, const std::function<void(Console&)>& program, const ProgramFacts& facts = {});

}  // namespace console::window
