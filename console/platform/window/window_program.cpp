/*
 * Turns a window that cannot open into a message on stderr and exit code 2, before the program has
 * started.
 */
#include "platform/window/window_program.hpp"

#include <errno.h>

#include <cstdio>
#include <memory>

#include "platform/window/window_platform.hpp"

namespace console::window {

int runProgram(const std::function<void(Console&)>& program) {
  const char* name = program_invocation_short_name;
  std::unique_ptr<platform::window::WindowPlatform> platform;
  try {
    platform = std::make_unique<platform::window::WindowPlatform>(name);
  } catch (const platform::window::WindowError& e) {
    std::fprintf(stderr, "%s: %s\n", name, e.what());
    return 2;
  }
  // The console owns the window from here on, so it is destroyed together with con.
  Console con(std::move(platform));
  return con.run(program);
}

}  // namespace console::window
