// A program linked with the window backend runs in a desktop window.
#include <errno.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "console/console.hpp"
#include "platform/window/window_platform.hpp"
#include "replay/replay_program.hpp"

namespace console {

std::unique_ptr<platform::Platform> makeDefaultPlatform() {
  const char* name = program_invocation_short_name;
  try {
    return std::make_unique<platform::window::WindowPlatform>(name);
  } catch (const platform::window::WindowError& e) {
    std::fprintf(stderr, "%s: %s\n", name, e.what());
    std::exit(2);
  }
}

int runProgram(const std::function<void(Console&)>& program) {
  Console con(makeDefaultPlatform());
  return con.run(program);
}

int runProgram(int argc, char** argv, const std::function<void(Console&)>& program, const ProgramFacts& facts) {
  return platform::replay::runCommandLine(argc, argv, {"window", [] { return makeDefaultPlatform(); }}, program,
                                          facts);
}

}  // namespace console
