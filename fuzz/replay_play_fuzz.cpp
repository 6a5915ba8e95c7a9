// Any answers, made a whole replay (the input shared among the clock, key and
// pen streams): refused, or played through pegsol on the virtual clock to an
// end within the replay's budget of answers, never a hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "console/console.hpp"
#include "pegsol/pegsol.hpp"
#include "platform/headless/headless_platform.hpp"
#include "replay/recorded_answers.hpp"
#include "replay/replay_file.hpp"
#include "replay/replay_platform.hpp"

using namespace console::platform;
using namespace console::platform::replay;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t rest = size - 2;
  const std::size_t clockSize = data[0] * rest / 255;
  const std::size_t keysSize = data[1] * (rest - clockSize) / 255;
  const std::uint8_t* at = data + 2;
  const Bytes clock(at, at + clockSize);
  const Bytes keys(at + clockSize, at + clockSize + keysSize);
  const Bytes pen(at + clockSize + keysSize, data + size);
  Bytes file = headerBytes({"pegsol", "0", "headless", seconds(9 * 3600)});
  for (const Bytes& chunk : {dataChunk(clock, keys, pen), endChunk({})})
    file.insert(file.end(), chunk.begin(), chunk.end());
  Replay replay;
  if (readReplay(file, replay)) return 0;
  auto owned = std::make_unique<RecordedAnswers>(replay, nullptr);
  RecordedAnswers& answers = *owned;
  console::Console con(std::make_unique<ReplayPlatform>(std::make_unique<HeadlessPlatform>(replay.header.start),
                                                        std::move(owned), false, false));
  try {
    con.run(pegsol::runPegsol);
  } catch (const RecordingOver&) {
  }
  // Past the budget the console's next clock reading, a few dozen polls on, ends the run.
  if (answers.given() > replay.budget + 256) std::abort();
  return 0;
}
