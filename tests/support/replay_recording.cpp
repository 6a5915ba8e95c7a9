/*
 * Runs a program flow on a console whose ReplayPlatform layer gets its answers either from a
 * scripted headless machine, recorded to a file as they pass, or from a replay already read.
 * Either run notes the screen at each key taken and the last one, so that the two can be compared.
 * Ownership is nested: the console owns the layer, and the layer is handed the platform and the
 * answers, so both functions keep plain references to the inner objects and read their results
 * before the console goes.
 */
#include "support/replay_recording.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "replay/recorded_answers.hpp"
#include "replay/recorder.hpp"
#include "replay/replay_platform.hpp"
#include "support/temp_folder.hpp"

namespace testing_support {

using namespace console::platform;
using namespace console::platform::replay;

namespace {

// Removed at the end of the test program.
const TempFolder& folder() {
  // Made at the first call and shared by later ones, so the same name gives the same path again.
  static const TempFolder made("replay-test");
  return made;
}

// Passes the answers on, noting the screen shown at each key taken.
class Watching : public Answers {
 public:
  Watching(std::unique_ptr<Answers> inner, std::vector<std::vector<std::string>>& screens)
      : inner_(std::move(inner)), screens_(screens) {}
  // Null until recordHeadless sets it: the layer takes this object over when it is built, so it
  // can't be known here earlier. key() uses it unchecked, so no key may be taken before then.
  ReplayPlatform* layer = nullptr;
  Micros clock() override { return inner_->clock(); }
  std::optional<Key> key() override {
    const std::optional<Key> k = inner_->key();
    // The screen is noted before the key is handed on, so it shows what the program had drawn when
    // it took the key, not its reaction.
    if (k) screens_.push_back(layer->shownRows());
    return k;
  }
  PenReading pen() override { return inner_->pen(); }
  bool penTriggered() override { return inner_->penTriggered(); }
  void wait(Micros until, bool forInput) override { inner_->wait(until, forInput); }
  void shown(std::uint32_t check) override { inner_->shown(check); }
  void ended(int status, std::uint32_t check) override { inner_->ended(status, check); }

 private:
  std::unique_ptr<Answers> inner_;
  std::vector<std::vector<std::string>>& screens_;
};

}  // namespace

std::string temporaryPath(const std::string& name) { return (folder() / name).string(); }

RecordedRun recordHeadless(
    const std::string& path, const std::string& program, const std::function<void(HeadlessPlatform&)>& script,
    const std::function<void(console::Console&)>& flow, const std::string& version, Micros start) {
  RecordedRun run;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot write " + path);
  auto machine = std::make_unique<HeadlessPlatform>(start);
  HeadlessPlatform& headless = *machine;
  // The script sets the machine up before the recorder exists.
  script(headless);
  auto recorder = std::make_unique<Recorder>(headless, fd, ReplayHeader{program, version, "headless"});
  auto watching = std::make_unique<Watching>(std::move(recorder), run.screensAtKeys);
  Watching& watch = *watching;
  auto layer = std::make_unique<ReplayPlatform>(std::move(machine), std::move(watching), true, true);
  watch.layer = layer.get();
  ReplayPlatform& shown = *layer;
  run.firstClock = shown.answered();
  console::Console con(std::move(layer));
  run.exitStatus = con.run(flow);
  // Read while con lives, since it owns the layer and, through it, the machine.
  run.lastClock = shown.answered();
  run.lastScreen = shown.shownRows();
  run.tones = headless.tones();
  return run;
}

std::vector<std::uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ReplayedRun replayHeadless(const Replay& replay, const std::function<void(console::Console&)>& flow) {
  ReplayedRun run;
  auto answers = std::make_unique<RecordedAnswers>(replay, nullptr);
  RecordedAnswers& recorded = *answers;
  auto layer = std::make_unique<ReplayPlatform>(std::make_unique<HeadlessPlatform>(), std::move(answers), false, true);
  ReplayPlatform& shown = *layer;
  // Set once the layer exists, because the callback reads its screen, and before the flow can ask
  // for a key.
  recorded.onKey = [&](const Key&) { run.screensAtKeys.push_back(shown.shownRows()); };
  {
    console::Console con(std::move(layer));
    try {
      run.exitStatus = con.run(flow);
    } catch (const RecordingOver&) {
      // exitStatus keeps its -1 here; the check, last screen and allAnswered are still filled in
      // below.
      run.pastItsRecording = true;
    }
    run.check = shown.shownCheck();
    run.lastScreen = shown.shownRows();
    run.allAnswered = recorded.allAnswered();
  }
  return run;
}

}  // namespace testing_support
