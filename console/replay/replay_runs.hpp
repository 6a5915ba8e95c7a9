// What every edition does with a replay: checks that it is one of this
// program, and plays it back at the recorded pace on the edition's backend.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "console/console.hpp"
#include "replay/recorded_answers.hpp"
#include "replay/replay_file.hpp"
#include "replay/replay_platform.hpp"

namespace console::platform::replay {

// No game's recording comes near this; a larger file is not one.
inline constexpr std::size_t largestReplay = 64 << 20;

// The version replays are recorded with; one recorded by another is refused.
const char* programVersion();

// Reads a replay of the named program; returns why it is refused, or nothing.
std::optional<std::string> whyRefused(std::span<const std::uint8_t> bytes, const std::string& program, Replay& out);
// The same of a file, which must be a regular file: a FIFO or a device is
// refused at once, never waited on.
std::optional<std::string> whyRefused(const char* path, const std::string& program, Replay& out);

// How a replayed run came out beside its recording.
struct Outcome {
  enum class Kind {
    fits,     // it ran to the recorded end, took every answer, and showed the recorded last screen
    cut,      // it ran to the end of a recording a crash cut: nothing to check it against
    differs,  // it does not fit the recording
  } kind = Kind::differs;
  std::optional<int> exitStatus;  // the program's, where it ended (or the recording's, ended by a signal)
  std::string why;                // differs: how
};

// The command line's own exit statuses, beside the program's: a replay that
// does not fit, a command line not understood (or a backend that cannot open),
// a file refused, a recording that could not be written, a replay of a
// recording a crash cut (played to its end, with nothing to check it against).
inline constexpr int differsStatus = 1;
inline constexpr int usageStatus = 2;
inline constexpr int refusedStatus = 3;
inline constexpr int notRecordedStatus = 4;
inline constexpr int cutStatus = 5;

// Runs the replayed program on the layer that answers it from the recording.
Outcome runReplayed(Console& con, const std::function<void(Console&)>& program, const Replay& replay,
                    const RecordedAnswers& answers, const ReplayPlatform& layer);

// The line that says what an outcome other than fits means, without the program's name.
std::string outcomeLine(const Outcome& outcome, const Replay& replay);
// Seconds from the recording's start, as S.SSS.
std::string secondsIn(const Replay& replay, Micros at);

struct PlayedBack {
  bool stopped = false;  // Esc
  Outcome outcome;
};

// Plays the replay back on the machine at the recorded pace (Space, + and -,
// Esc); atEnd runs once the program has ended, while the machine still shows it.
PlayedBack playBack(const Replay& replay, std::unique_ptr<Platform> machine,
                    const std::function<void(Console&)>& program, const std::function<void()>& atEnd = {});

}  // namespace console::platform::replay
