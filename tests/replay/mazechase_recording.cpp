/*
 * Plays one scripted game on a headless platform through the program's own command line, so that
 * recording runs as in the shell. The process's working folder and short name are switched for the
 * run and put back afterwards, so nothing else may depend on them meanwhile.
 */
#include "mazechase_recording.hpp"

#include <errno.h>

#include <fstream>
#include <memory>
#include <string>

#include "mazechase/command_line.hpp"
#include "mazechase/game_flow.hpp"
#include "mazechase/score_file.hpp"
#include "mazechase/top_ten_replays.hpp"
#include "platform/headless/headless_platform.hpp"
#include "programs/command_line.hpp"

namespace terminal_testing {

namespace fs = std::filesystem;
using console::platform::seconds;

MazechaseRecording recordMazechase(const fs::path& folder) {
  // The temporary stream closes at the end of this statement, so the table is on disk before the
  // game starts.
  std::ofstream(folder / mazechase::scoreFileName, std::ios::binary) << std::string(320, '\0');
  const fs::path home = fs::current_path();
  fs::current_path(folder);
  char* const shortName = program_invocation_short_name;
  program_invocation_short_name = const_cast<char*>("mazechase");
  // Four ghosts, a few turns, a name typed after five minutes at the entry, no other game.
  const console::programs::Edition headless{
      "headless", [] {
        auto p = std::make_unique<console::platform::HeadlessPlatform>();
        p->after(seconds(0.5)).type("4\r").after(seconds(1)).extended(75).after(seconds(2)).extended(72);
        // Delays add up: 0.5 + 1 + 2 + 3 + 300 puts the name at 306.5 s.
        p->after(seconds(3)).extended(77).after(seconds(300)).type("EVE\r").after(seconds(1)).type("n\r");
        return p;
      }};
  std::string record = "--record", file = "game.rpl";
  char* argv[] = {shortName, record.data(), file.data(), nullptr};
  console::programs::runCommandLine(3, argv, headless, mazechase::runMazeGame, mazechase::programFacts());
  program_invocation_short_name = shortName;
  // Must come before the paths below are used: a relative folder resolves only from here.
  fs::current_path(home);
  MazechaseRecording made{folder / "game.rpl", {}};
  // With several entries the last one listed wins; with none, topTen stays empty.
  for (const auto& entry : fs::directory_iterator(folder / mazechase::replayFolderName)) made.topTen = entry.path();
  return made;
}

}  // namespace terminal_testing
