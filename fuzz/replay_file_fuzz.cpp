// The replay file reader: any bytes are read as a whole replay or refused with
// a reason, never read past their end, never a crash or a hang; what it reads,
// answered one after another, stays within what the file said.
#include <cstddef>
#include <cstdint>

#include "replay/recorded_answers.hpp"
#include "replay/replay_file.hpp"

using namespace console::platform::replay;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Replay replay;
  if (readReplay({data, size}, replay)) return 0;
  RecordedAnswers answers(replay, nullptr);
  // A bounded walk through the answers, as a replayed program would take them.
  for (int i = 0; i < 4096; ++i) {
    answers.key();
    answers.pen();
    answers.penTriggered();
    try {
      answers.clock();
    } catch (const RecordingOver&) {
      break;
    }
  }
  return 0;
}
