// Recording a program run on the headless platform into a replay, as
// `GAME --record` does on a terminal, and reading one back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "platform/headless/headless_platform.hpp"
#include "replay/replay_file.hpp"

namespace testing_support {

// A file name in a fresh temporary folder (removed at the end of the test program).
std::string temporaryPath(const std::string& name);

struct RecordedRun {
  int exitStatus = -1;
  // The screen shown when each key was taken, and the last screen.
  std::vector<std::vector<std::string>> screensAtKeys;
  std::vector<std::string> lastScreen;
  std::vector<console::platform::HeadlessPlatform::Tone> tones;
  // The first and the last clock reading the program was answered: the recording's span.
  console::platform::Micros firstClock = 0;
  console::platform::Micros lastClock = 0;
};

// Runs the program on a headless platform that script sets up, recording it into path
// under the program name and version given, the clock starting at the local time given.
RecordedRun recordHeadless(const std::string& path, const std::string& program,
                           const std::function<void(console::platform::HeadlessPlatform&)>& script,
                           const std::function<void(console::Console&)>& flow,
                           const std::string& version = GAMES_VERSION_FOR_TESTS,
                           console::platform::Micros start = console::platform::seconds(9 * 3600));

std::vector<std::uint8_t> fileBytes(const std::string& path);

// Replays on the virtual clock; the screens at keys and at the end as the replay saw them.
struct ReplayedRun {
  bool pastItsRecording = false;
  int exitStatus = -1;
  std::uint32_t check = 0;
  bool allAnswered = false;
  std::vector<std::vector<std::string>> screensAtKeys;
  std::vector<std::string> lastScreen;
};
ReplayedRun replayHeadless(const console::platform::replay::Replay& replay,
                           const std::function<void(console::Console&)>& flow);

}  // namespace testing_support
