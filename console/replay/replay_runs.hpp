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

namespace console::platform::replay {

// No game's recording comes near this; a larger file is not one.
inline constexpr std::size_t largestReplay = 64 << 20;

// The version replays are recorded with; one recorded by another is refused.
const char* programVersion();

// Reads a replay of the named program; returns why it is refused, or nothing.
std::optional<std::string> whyRefused(std::span<const std::uint8_t> bytes, const std::string& program, Replay& out);

// Runs the replayed program; returns its exit status, or none when it went past its recording.
std::optional<int> runReplayed(Console& con, const std::function<void(Console&)>& program, const Replay& replay,
                               RecordedAnswers& answers);

struct PlayedBack {
  bool stopped = false;  // Esc
  bool fits = false;     // it ended as recorded
  int exitStatus = 0;
};

// Plays the replay back on the machine at the recorded pace (Space, + and -,
// Esc); atEnd runs once the program has ended, while the machine still shows it.
PlayedBack playBack(const Replay& replay, std::unique_ptr<Platform> machine,
                    const std::function<void(Console&)>& program, const std::function<void()>& atEnd = {});

}  // namespace console::platform::replay
