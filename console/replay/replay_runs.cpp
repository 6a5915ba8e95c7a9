#include "replay/replay_runs.hpp"

#include "replay/live_playback.hpp"

#ifndef GAMES_VERSION
#define GAMES_VERSION "0"
#endif

namespace console::platform::replay {

const char* programVersion() { return GAMES_VERSION; }

std::optional<std::string> whyRefused(std::span<const std::uint8_t> bytes, const std::string& program, Replay& out) {
  if (bytes.size() > largestReplay) return "it is too large to be a replay";
  if (auto why = readReplay(bytes, out)) return why;
  if (out.header.program != program) return "it is a replay of " + out.header.program + ", not of " + program;
  if (out.header.version != GAMES_VERSION) {
    return "it was recorded by version " + out.header.version + ", this is " + GAMES_VERSION;
  }
  return std::nullopt;
}

std::optional<int> runReplayed(Console& con, const std::function<void(Console&)>& program, const Replay& replay,
                               RecordedAnswers& answers) {
  try {
    return con.run(program);
  } catch (const RecordingOver&) {
    // A recording that a signal ended stops where the signal came.
    // So does one the program kept of itself while it went on.
    if ((replay.end.bySignal || replay.end.endsHere) && answers.allAnswered()) return replay.end.exitStatus;
    return std::nullopt;
  }
}

PlayedBack playBack(const Replay& replay, std::unique_ptr<Platform> machine,
                    const std::function<void(Console&)>& program, const std::function<void()>& atEnd) {
  auto pacer = std::make_unique<LivePacer>(*machine, replay.header.start);
  auto owned = std::make_unique<RecordedAnswers>(replay, pacer.get());
  RecordedAnswers& answers = *owned;
  PlayedBack result;
  auto layer = std::make_unique<ReplayPlatform>(std::move(machine), std::move(owned), true, false);
  ReplayPlatform& shown = *layer;
  Console con(std::move(layer));
  try {
    const std::optional<int> status = runReplayed(con, program, replay, answers);
    result.fits = status && *status == replay.end.exitStatus && shown.shownCheck() == replay.end.check &&
                  answers.allAnswered();
    if (status) result.exitStatus = *status;
  } catch (const PlaybackStopped&) {
    result.stopped = true;
  }
  if (atEnd) atEnd();
  return result;
}

}  // namespace console::platform::replay
