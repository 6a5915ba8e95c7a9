// The replay file reader: any bytes are read as a replay or refused with a
// reason, never read past their end, never a crash or a hang; what it reads,
// answered one after another to its end, stays within the file's budget.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "replay/recorded_answers.hpp"
#include "replay/replay_file.hpp"

using namespace console::platform::replay;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Replay replay;
  if (readReplay({data, size}, replay)) return 0;
  if (replay.answers > replay.budget) std::abort();
  RecordedAnswers answers(replay, nullptr);
  // As a replayed program takes them, a few polls to each clock reading, to
  // the recording's end: the clock runs out, or the budget does.
  for (;;) {
    answers.key();
    answers.pen();
    answers.penTriggered();
    try {
      answers.clock();
    } catch (const RecordingOver&) {
      break;
    }
  }
  if (answers.given() > replay.budget + 4) std::abort();
  return 0;
}
