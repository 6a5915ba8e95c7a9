// A program linked with the window backend runs in a desktop window.
#include <errno.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "console/console.hpp"
#include "platform/window/window_platform.hpp"
#include "programs/command_line.hpp"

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

const char* programs::editionName() { return "window"; }

}  // namespace console
