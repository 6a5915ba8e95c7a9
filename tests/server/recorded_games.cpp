/*
 * Plays scripted games on the headless platform and returns the bytes of the replay file that
 * results. Two of the helpers pass a game flow and a key script to one routine, which runs the
 * command line with --record in a temporary folder; the helper for another version records through
 * the support library, which takes the version as an argument. The shared routine changes the
 * current directory and the program's short name for the whole process, so recordings must be made
 * one after another, not from several threads.
 */
#include "recorded_games.hpp"

#include <errno.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "mazechase/command_line.hpp"
#include "mazechase/game_flow.hpp"
#include "platform/headless/headless_platform.hpp"
#include "programs/command_line.hpp"
#include "roulette/roulette_game.hpp"
#include "server_process.hpp"
#include "support/replay_recording.hpp"

namespace server_testing {

using console::platform::HeadlessPlatform;
using console::platform::Micros;
using console::platform::seconds;

namespace {

// GAME --record FILE in a fresh folder, its current directory while it runs.
Bytes recorded(const char* game, const std::function<void(console::Console&)>& flow,
               const std::function<void(HeadlessPlatform&)>& script, const console::ProgramFacts& facts,
               Micros start = seconds(9 * 3600)) {
  const std::filesystem::path folder = folderForTest();
  const std::filesystem::path home = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  char* const shortName = program_invocation_short_name;
  // This name is global to the process, so the old pointer is kept and put back once the run is
  // over.
  program_invocation_short_name = const_cast<char*>(game);
  std::vector<std::string> arguments = {game, "--record", "game.rpl"};
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  const console::programs::Edition headless{"headless", [&] {
                                              auto machine = std::make_unique<HeadlessPlatform>(start);
                                              // The script is queued before the machine is handed
                                              // over, so the keys are there when the game starts.
                                              script(*machine);
                                              return machine;
                                            }};
  console::programs::runCommandLine(3, argv.data(), headless, flow, facts);
  program_invocation_short_name = shortName;
  // Going back comes before the folder is removed, or the process would be left in a deleted
  // directory.
  std::filesystem::current_path(home);
  Bytes bytes = testing_support::fileBytes((folder / "game.rpl").string());
  std::filesystem::remove_all(folder);
  return bytes;
}

bool shows(const HeadlessPlatform& p, const std::string& text) {
  // Rows are searched one at a time, so a text that wraps onto a second row is not found.
  for (int row = 1; row <= 25; ++row) {
    if (p.shownRow(row).find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

Bytes rouletteGame(const std::string& number, Micros start) {
  return recorded(
      "roulette", roulette::runRoulette,
      [number](HeadlessPlatform& p) {
        p.after(seconds(1)).type("1\r100\r" + number + "\r10\ro\r5\rS\r20\r").after(seconds(40)).type("n\r");
      },
      {}, start);
}

Bytes mazechaseGame(const std::string& name, double left) {
  return recorded(
      "mazechase", mazechase::runMazeGame,
      [name, left](HeadlessPlatform& p) {
        p.type("4\r");
        if (left > 0) p.after(seconds(left)).extended(75);
        // The callback outlives this function and shares the flag by pointer. Once the flag is
        // set, a name prompt still on the screen no longer hides the question about another game.
        auto named = std::make_shared<bool>(false);
        p.whenOutOfKeys([&p, named, name] {
          if (!*named && shows(p, "Enter your name")) {
            *named = true;
            p.type(name + "\r");
          } else if (*named && shows(p, "another game")) {
            p.type("n\r");
          }
        });
      },
      mazechase::programFacts());
}

Bytes rouletteOfVersion(const std::string& version) {
  const std::string path = testing_support::temporaryPath("other-version.rpl");
  testing_support::recordHeadless(
      path, "roulette",
      [](HeadlessPlatform& p) {
        p.after(seconds(1)).type("1\r100\r17\r10\ro\r5\rS\r20\r").after(seconds(40)).type("n\r");
      },
      roulette::runRoulette, version);
  return testing_support::fileBytes(path);
}

}  // namespace server_testing
