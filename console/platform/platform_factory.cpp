// Chooses the backend for a program started from the shell.
#include <cstdio>
#include <cstdlib>

#include "platform/platform.hpp"

namespace console {

std::unique_ptr<platform::Platform> makeDefaultPlatform() {
  std::fputs("no display backend is built yet\n", stderr);
  std::exit(2);
}

int runProgram(const std::function<void(Console&)>& program) {
  Console con(makeDefaultPlatform());
  return con.run(program);
}

}  // namespace console
