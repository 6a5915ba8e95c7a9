// mazechase's own option: --replay-top N plays the replay kept for the Nth
// entry of the table (with --screens, --cast or --gif as --replay takes them);
// everything else is the console's (--record, --replay).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/console.hpp"

namespace mazechase {

class CommandLine {
 public:
  CommandLine(int argc, char** argv);
  // Set when the program is to end at once with this status (said on stderr).
  std::optional<int> status;
  int argc() const { return static_cast<int>(pointers_.size()) - 1; }
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> arguments_;
  std::vector<char*> pointers_;
};

// What the console keeps of mazechase when it records or replays it: the
// score file as found, a recording always made, and its own replay option.
console::ProgramFacts programFacts();

}  // namespace mazechase
