// mazechase run as the shell starts it (its own command line, recorded in
// memory as always, so that it keeps top-ten replays) on a headless machine
// that a script plays, and the games the replays' tests play.
#pragma once

#include <errno.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mazechase/command_line.hpp"
#include "mazechase/game_flow.hpp"
#include "mazechase/top_ten_replays.hpp"
#include "platform/headless/headless_platform.hpp"
#include "programs/command_line.hpp"

namespace mazechase_test {

using console::platform::HeadlessPlatform;
using console::platform::seconds;

// The machine's clock starts at start (the time of day sets each game's seed).
inline int runAsFromTheShell(std::vector<std::string> arguments, const std::function<void(HeadlessPlatform&)>& script,
                             console::platform::Micros start = seconds(9 * 3600)) {
  char* const shortName = program_invocation_short_name;
  program_invocation_short_name = const_cast<char*>("mazechase");
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  mazechase::CommandLine line(static_cast<int>(arguments.size()), argv.data());
  int status = line.status.value_or(-1);
  if (!line.status) {
    const console::programs::Edition headless{"headless", [&] {
                                                auto machine = std::make_unique<HeadlessPlatform>(start);
                                                script(*machine);
                                                return machine;
                                              }};
    status = console::programs::runCommandLine(line.argc(), line.argv(), headless, mazechase::runMazeGame,
                                               mazechase::programFacts());
  }
  program_invocation_short_name = shortName;
  return status;
}

// One game with four ghosts, the face steered three times: it eats a few dots
// and loses its lives; then the name and "no" to another game are typed.
inline void aLostGame(HeadlessPlatform& p) {
  p.after(seconds(0.5)).type("4\r").after(seconds(1)).extended(75).after(seconds(2)).extended(72);
  p.after(seconds(3)).extended(77).after(seconds(300)).type("EVE\r").after(seconds(1)).type("n\r");
}

inline bool shows(const HeadlessPlatform& p, const std::string& text) {
  for (int row = 1; row <= 25; ++row) {
    if (p.shownRow(row).find(text) != std::string::npos) return true;
  }
  return false;
}

// A game with four ghosts, the face steered left and up after the given
// seconds when they are not 0: at the name entry atNameEntry runs (it may wait
// for the test), the name is typed, and rows 22 and 23 under the table go to
// underTable; then "no" to another game.
inline std::function<void(HeadlessPlatform&)> aGameNamed(const std::string& name, std::string& underTable,
                                                         std::function<void()> atNameEntry = {}, double left = 0,
                                                         double up = 0) {
  return [=, &underTable](HeadlessPlatform& p) {
    p.type("4\r");
    if (left > 0) p.after(seconds(left)).extended(75);
    if (up > 0) p.after(seconds(up)).extended(72);
    auto named = std::make_shared<bool>(false);
    p.whenOutOfKeys([&p, named, name, atNameEntry, &underTable] {
      if (!*named && shows(p, "Enter your name")) {
        *named = true;
        if (atNameEntry) atNameEntry();
        p.type(name + "\r");
      } else if (*named && shows(p, "another game")) {
        const auto trimmed = [](std::string row) { return row.erase(row.find_last_not_of(' ') + 1); };
        underTable = trimmed(p.shownRow(22)) + "|" + trimmed(p.shownRow(23));
        p.type("n\r");
      }
    });
  };
}

// The test's folder is the current directory while it lasts.
struct InFolder {
  explicit InFolder(const std::filesystem::path& folder) : home(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~InFolder() { std::filesystem::current_path(home); }
  std::filesystem::path home;
};

}  // namespace mazechase_test
