// A program started from the shell, as its command line asks: played as usual
// (no arguments), recorded (--record FILE), or replayed (--replay FILE, checked
// at once with --screens).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "platform/platform.hpp"

namespace console::programs {

struct Edition {
  const char* name;  // "terminal", "window"
  // The backend; none when it cannot open (it has said why on stderr).
  std::function<std::unique_ptr<platform::Platform>()> makePlatform;
};

// A replay runs in a temporary folder holding the program's kept files as the
// recording found them, and never touches the real ones.
int runCommandLine(int argc, char** argv, const Edition& edition, const std::function<void(Console&)>& program,
                   const ProgramFacts& facts = {});

// The edition a program is built as ("terminal", "window"): its entry point's own file says.
const char* editionName();

}  // namespace console::programs
