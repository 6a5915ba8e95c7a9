// A program started from the shell, on its edition's default platform: the same
// in every native edition, which differ only in makeDefaultPlatform and editionName.
#include "console/console.hpp"
#include "programs/command_line.hpp"

namespace console {

int runProgram(const std::function<void(Console&)>& program) {
  Console con(makeDefaultPlatform());
  return con.run(program);
}

int runProgram(int argc, char** argv, const std::function<void(Console&)>& program, const ProgramFacts& facts) {
  return programs::runCommandLine(argc, argv, {programs::editionName(), [] { return makeDefaultPlatform(); }}, program,
                                  facts);
}

}  // namespace console
