// Chooses the backend for a program started from the shell: the terminal it runs in.
#include <errno.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "console/console.hpp"
#include "platform/terminal/terminal_platform.hpp"
#include "platform/terminal/terminfo_entry.hpp"
#include "programs/command_line.hpp"

namespace console {

std::unique_ptr<platform::Platform> makeDefaultPlatform() {
  const char* name = program_invocation_short_name;
  if (!isatty(STDIN_FILENO)) {
    std::fprintf(stderr, "%s: standard input is not a terminal; start it from a terminal\n", name);
    std::exit(2);
  }
  // A terminal that cannot place the cursor (an editor's shell buffer, a serial
  // log) would show the screen's codes as text: nothing is written to it.
  if (const auto reason = platform::terminal::notFullScreenReason(std::getenv("TERM"))) {
    std::fprintf(stderr, "%s: needs a full-screen terminal (%s); start it in one such as xterm\n", name,
                 reason->c_str());
    std::exit(2);
  }
  // Output goes to the terminal even when standard output is redirected.
  const int output = isatty(STDOUT_FILENO) ? STDOUT_FILENO : STDIN_FILENO;
  try {
    return std::make_unique<platform::terminal::TerminalPlatform>(
        STDIN_FILENO, output, platform::terminal::TerminalOptions::fromEnvironment());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", name, e.what());
    std::exit(2);
  }
}

const char* programs::editionName() { return "terminal"; }

}  // namespace console
