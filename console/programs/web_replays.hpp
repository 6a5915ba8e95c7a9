// Replays in a page: the page records every game, to offer it for download once
// it is over, or plays the replay it was given at the recorded pace instead; a
// replay that does not fit is said in one line on the page.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "console/console.hpp"
#include "platform/platform.hpp"

namespace console::programs {

struct PageRun {
  std::function<std::unique_ptr<platform::Platform>()> makePlatform;  // the page's own platform
  std::function<void()> atEnd;  // the program has ended; its platform still shows the last screen
};

// Runs the named program as the page asks; returns its exit status.
int runOnPage(const std::string& name, const std::function<void(Console&)>& program, const ProgramFacts& facts,
              const PageRun& page);

}  // namespace console::programs
