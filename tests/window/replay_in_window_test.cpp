// A game recorded on the headless platform plays the same in the window: the
// window's playback, at the recorded pace, takes the same path to the same end.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "mazechase/game_flow.hpp"
#include "platform/audio_output.hpp"
#include "platform/window/window_platform.hpp"
#include "replay/live_playback.hpp"
#include "replay/recorded_answers.hpp"
#include "replay/replay_platform.hpp"
#include "support/replay_recording.hpp"

namespace {

using namespace console::platform;
using namespace console::platform::replay;

// The window, but without the wait for a key on the last screen.
class WindowUntilTheEnd : public Platform {
 public:
  // The window is only borrowed: the console destroys this wrapper at the end of its run, while
  // the test still has to read the window's pixels afterwards.
  explicit WindowUntilTheEnd(window::WindowPlatform& w) : w_(w) {}
  void present(const DisplayFrame& f) override {
    w_.present(f);
    ++presents;
  }
  void bell() override { w_.bell(); }
  std::optional<Key> takeKey() override { return w_.takeKey(); }
  void setLockKeys(std::uint8_t s) override { w_.setLockKeys(s); }
  Micros now() override { return w_.now(); }
  void waitForActivity(Micros d) override { w_.waitForActivity(d); }
  void sleepUntil(Micros d) override { w_.sleepUntil(d); }
  void finish(int) override {}
  std::unique_ptr<AudioOutput> openAudio(ToneSource& p) override { return w_.openAudio(p); }
  std::unique_ptr<ClockHook> hookClockTick(std::function<void()> onTick) override {
    return w_.hookClockTick(std::move(onTick));
  }
  int presents = 0;

 private:
  window::WindowPlatform& w_;
};

TEST(ReplayInWindow, AHeadlessRecordingPlaysTheSameInTheWindow) {
  // SDL picks its video driver when it starts up, so this has to be set before the window is made.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::unique_ptr<window::WindowPlatform> window;
  try {
    window = std::make_unique<window::WindowPlatform>("replay test");
  } catch (const window::WindowError& e) {
    GTEST_SKIP() << e.what();
  }
  // mazechase keeps its table in the current directory: a folder of the test's own.
  const std::string folder = testing_support::temporaryPath("window-replay");
  std::filesystem::create_directory(folder);
  const std::filesystem::path home = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  // A failed ASSERT returns from the test at once; the destructor still brings the process back to
  // its old directory, which later tests in the same process rely on.
  struct GoHome {
    std::filesystem::path to;
    ~GoHome() { std::filesystem::current_path(to); }
  } goHome{home};
  const std::string path = folder + "/mazechase.rpl";
  const testing_support::RecordedRun recorded = testing_support::recordHeadless(
      path, "mazechase",
      [](HeadlessPlatform& p) {
        p.after(seconds(0.2)).type("2\r").after(seconds(0.43)).extended(75).after(seconds(0.31)).extended(72);
        p.after(seconds(0.27)).extended(77).after(seconds(0.2)).type("\x1b");
      },
      mazechase::runMazeGame);
  ASSERT_EQ(recorded.exitStatus, 0);
  Replay replay;
  const std::vector<std::uint8_t> bytes = testing_support::fileBytes(path);
  // readReplay gives a true value when it fails, so false here means that replay has been filled.
  ASSERT_FALSE(readReplay(bytes, replay));

  auto shown = std::make_unique<WindowUntilTheEnd>(*window);
  // Moving a unique_ptr hands over the pointer and leaves the object in place, so this reference,
  // like recordedAnswers and played below, stays good after the moves, for as long as the console
  // keeps the layer.
  WindowUntilTheEnd& inWindow = *shown;
  LivePacer pacer(inWindow, replay.header.start);
  auto answers = std::make_unique<RecordedAnswers>(replay, &pacer);
  RecordedAnswers& recordedAnswers = *answers;
  auto layer = std::make_unique<ReplayPlatform>(std::move(shown), std::move(answers), true, true);
  ReplayPlatform& played = *layer;
  std::vector<std::vector<std::string>> screensAtKeys;
  // The screen is noted at each key, not just at the end: a run that strayed and still reached the
  // same last screen would differ in this list.
  recordedAnswers.onKey = [&](const Key&) { screensAtKeys.push_back(played.shownRows()); };
  // These starting values fail the checks below unless the run replaces them: -1 is not 0, and
  // false is not true.
  int status = -1;
  std::uint32_t check = 0;
  bool allAnswered = false;
  std::vector<std::string> last;
  {
    // The console owns the layer, and through it the wrapper and the answers. All that is wanted
    // from them is copied out, or checked, before the closing brace destroys them.
    console::Console con(std::move(layer));
    status = con.run(mazechase::runMazeGame);
    check = played.shownCheck();
    last = played.shownRows();
    allAnswered = recordedAnswers.allAnswered();
    EXPECT_GT(inWindow.presents, 10);
  }
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(allAnswered);
  EXPECT_EQ(check, replay.end.check);
  EXPECT_EQ(screensAtKeys, recorded.screensAtKeys);
  EXPECT_EQ(last, recorded.lastScreen);
  // The window shows the last screen: the picture is not one colour.
  int width = 0, height = 0;
  const std::vector<std::uint32_t> pixels = window->readWindow(width, height);
  ASSERT_FALSE(pixels.empty());
  // The count of pixels like the first one equals the total only when the whole window has a
  // single colour.
  EXPECT_NE(std::count(pixels.begin(), pixels.end(), pixels.front()), static_cast<long>(pixels.size()));
}

}  // namespace
