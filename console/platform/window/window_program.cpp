/*
 * Both ways of running share openWindow, which turns a WindowError into a message and a null
 * platform; other exceptions pass through.
 */
#include "platform/window/window_program.hpp"

#include <errno.h>

#include <cstdio>
#include <memory>

#include "platform/replay/replay_program.hpp"
#include "platform/window/window_platform.hpp"

namespace console::window {

namespace {
// The window, or none when there is no display to open it on (said on stderr).
std::unique_ptr<platform::Platform> openWindow() {
  const char* name = program_invocation_short_name;
  try {
    return std::make_unique<platform::window::WindowPlatform>(name);
  } catch (const platform::window::WindowError& e) {
    std::fprintf(stderr, "%s: %s\n", name, e.what());
    return nullptr;
  }
}
}  // namespace

int runProgram(const std::function<void(Console&)>& program) {
  std::unique_ptr<platform::Platform> platform = openWindow();
  // Without a window the program is never called, and 2 is the exit code.
  if (!platform) return 2;
  Console con(std::move(platform));
  return con.run(program);
}

int runProgram(int argc, char** argv, const std::function<void(Console&)>& program, const ProgramFacts& facts) {
  // The opener is handed over uncalled, so no window is opened on this line itself.
  return platform::replay::runCommandLine(argc, argv, {"window", openWindow}, program, facts);
}

}  // namespace console::window
