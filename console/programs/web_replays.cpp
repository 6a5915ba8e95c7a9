#include "programs/web_replays.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <optional>
#include <vector>

#include "platform/web/web_page_calls.hpp"
#include "replay/recorder.hpp"
#include "replay/replay_folder.hpp"
#include "replay/replay_runs.hpp"

namespace console::programs {

using namespace platform;
using namespace platform::replay;

namespace {

// The replay the page was given (written there before the program starts), and
// the one it records of every game, offered for download once the game is over.
constexpr const char* givenReplay = "/replay/given.rpl";
constexpr const char* recordedReplay = "/replay/recorded.rpl";

// Plays the given replay at its pace; a replay that does not fit says so on the page.
int playGiven(const std::string& name, const std::function<void(Console&)>& program, const PageRun& page) {
  Replay given;
  if (const std::optional<std::string> why = whyRefused(givenReplay, name, given)) {
    web_replay_refused(why->c_str());
    return refusedStatus;
  }
  try {
    // The table the recording found, in a folder of its own: the stored one is left alone.
    ReplayFolder folder(given.files);
    const PlayedBack played = playBack(given, page.makePlatform(), program, page.atEnd);
    if (played.stopped) {
      // Stopped with Esc: the page ends there, as when a program ends.
      web_finished();
      return 0;
    }
    if (played.outcome.kind != Outcome::Kind::fits) {
      std::string line = outcomeLine(played.outcome, given) + ".";
      line[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
      web_replay_says(line.c_str());
      return played.outcome.kind == Outcome::Kind::cut ? cutStatus : differsStatus;
    }
    return played.outcome.exitStatus.value_or(0);
  } catch (const std::exception& e) {
    web_replay_refused(e.what());
    return refusedStatus;
  }
}

// Plays the game as usual, recording it when the page can keep the recording.
int playRecorded(const std::string& name, const std::function<void(Console&)>& program, const ProgramFacts& facts,
                 const PageRun& page) {
  std::unique_ptr<Platform> machine = page.makePlatform();
  const int fd = ::open(recordedReplay, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  int exitCode = 0;
  if (fd < 0) {
    Console con(std::move(machine));
    exitCode = con.run(program);
    page.atEnd();
  } else {
    auto recorder =
        std::make_unique<Recorder>(*machine, fd, ReplayHeader{name, programVersion(), "web"}, facts.keptFiles);
    Console con(std::make_unique<ReplayPlatform>(std::move(machine), std::move(recorder), true, false));
    exitCode = con.run(program);
    page.atEnd();
  }
  if (fd >= 0) web_replay_recorded(recordedReplay, name.c_str());
  return exitCode;
}

}  // namespace

int runOnPage(const std::string& name, const std::function<void(Console&)>& program, const ProgramFacts& facts,
              const PageRun& page) {
  switch (web_replay_given()) {
    case 0: return playRecorded(name, program, facts, page);
    case 1: return playGiven(name, program, page);
    default: return refusedStatus;  // the page has said why
  }
}

}  // namespace console::programs
