// The system's players on their own threads: the silent timed player, and the
// SDL audio callback writing real samples through SDL's disk driver.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "console_state.hpp"
#include "platform/native/audio_outputs.hpp"
#include "real_time_platform.hpp"
#include "support/temp_folder.hpp"

using sound_testing::RealTimePlatform;

namespace {

TEST(SilentPlayerThreaded, PlaysTheQueueOutWhileTheGameWaitsForRoom) {
  auto platform = std::make_unique<RealTimePlatform>(
      [](console::platform::ToneSource& p) { return console::platform::openSilentAudio(p); });
  RealTimePlatform& real = *platform;
  console::Console con(std::move(platform));
  con.run([](console::Console& c) {
    c.playMusic("mb");
    // 60 tones of one unit: more than the queue holds, so the caller waits for room.
    for (int i = 0; i < 60; ++i) c.soundTone(1000 + i, 0.05f);
    c.beep();
    const auto at = console::consoleState(c).sound.player.position();
    EXPECT_FALSE(at.running);
    EXPECT_EQ(at.waiting, 0u);
    EXPECT_EQ(at.runSamples, 60 * console::samplesPerUnit);
    // Again from idle, and silenced halfway.
    for (int i = 0; i < 20; ++i) c.soundTone(500, 0.05f);
    c.soundTone(500, 0.0f);
    EXPECT_FALSE(console::consoleState(c).sound.player.position().running);
    c.soundTone(700, 0.05f);
    c.beep();
  });
  EXPECT_EQ(real.bells, 2);
}

// The silent player on a clock the test moves. A caller waiting for the end of
// a tone sleeps until it ends by the player's own schedule, however long ago
// the player's thread last looked; and it brings the player up to the moment
// itself, so the wait ends when the tone does, not when the thread wakes.
TEST(SilentPlayerThreaded, AWaitEndsWhenTheToneEndsByThePlayersSchedule) {
  using namespace std::chrono_literals;
  std::atomic<std::int64_t> elapsed{0};  // nanoseconds on the test's clock
  const auto origin = std::chrono::steady_clock::now();
  console::TonePlayer player;
  auto out =
      console::platform::openSilentAudio(player, [&] { return origin + std::chrono::nanoseconds(elapsed.load()); });
  ASSERT_EQ(player.append({440, 400}), console::TonePlayer::Append::started);  // one second
  out->started();
  const console::platform::PlayerPoint asQueued{0, 400 * console::samplesPerUnit, player.position().run};
  elapsed = std::chrono::nanoseconds(600ms).count();
  const console::platform::Micros now = 5'000'000;
  EXPECT_EQ(out->nextChangeAt(now, asQueued), now + 400'000);
  out->catchUp();
  const auto at = player.position();
  EXPECT_TRUE(at.running);
  EXPECT_EQ(at.runSamples, 6 * console::sampleRate / 10);
  EXPECT_EQ(out->nextChangeAt(now, {at.runSamples, at.samplesLeft, at.run}), now + 400'000);
  elapsed = std::chrono::nanoseconds(1s).count();
  out->catchUp();
  EXPECT_FALSE(player.position().running);
}

// The samples SDL's disk driver wrote, as runs of sound and of silence.
struct SampleRun {
  bool sounding;
  std::size_t start;
  std::size_t length;
  double frequency;  // measured from the rising edges
};

std::vector<SampleRun> runsOf(const std::vector<std::int16_t>& samples) {
  std::vector<SampleRun> runs;
  std::size_t i = 0;
  while (i < samples.size()) {
    const bool sounding = samples[i] != 0;
    std::size_t j = i;
    std::vector<std::size_t> rising;
    while (j < samples.size() && (samples[j] != 0) == sounding) {
      if (sounding && j > i && samples[j - 1] < 0 && samples[j] > 0) rising.push_back(j);
      ++j;
    }
    double frequency = 0;
    if (rising.size() >= 2) {
      frequency = static_cast<double>(rising.size() - 1) * console::sampleRate /
                  static_cast<double>(rising.back() - rising.front());
    }
    runs.push_back({sounding, i, j - i, frequency});
    i = j;
  }
  return runs;
}

TEST(SdlDiskAudioThreaded, WritesEachToneAtItsFrequencyForItsDuration) {
  const testing_support::TempFolder folder("tones");
  const auto file = folder / "tones.raw";
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  {
    console::TonePlayer probe;
    if (!console::platform::openSdlAudio(probe)) GTEST_SKIP() << "SDL cannot open its disk audio driver";
  }
  {
    auto platform = std::make_unique<RealTimePlatform>([](console::platform::ToneSource& p) {
      auto out = console::platform::openSdlAudio(p);
      EXPECT_TRUE(out);
      return out;
    });
    console::Console con(std::move(platform));
    con.run([](console::Console& c) { c.playMusic("t255l14n9n0n1n0"); });
  }  // the device is closed and the file complete
  ::unsetenv("SDL_AUDIODRIVER");
  ::unsetenv("SDL_DISKAUDIOFILE");

  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in.good());
  std::vector<std::int16_t> samples;
  std::int16_t s = 0;
  while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);

  std::vector<SampleRun> runs = runsOf(samples);
  // Leading silence (the device starting) is not the music's.
  ASSERT_FALSE(runs.empty());
  if (!runs.front().sounding) runs.erase(runs.begin());
  ASSERT_GE(runs.size(), 4u);
  constexpr double unit = console::samplesPerUnit;
  const auto expectRun = [&](const SampleRun& r, bool sounding, double units, double hertz) {
    EXPECT_EQ(r.sounding, sounding);
    EXPECT_NEAR(r.length / unit, units, 1.0);
    if (sounding) {
      EXPECT_NEAR(r.frequency, hertz, 0.5);
    }
  };
  expectRun(runs[0], true, 22, 104);
  expectRun(runs[1], false, 3 + 26, 0);
  expectRun(runs[2], true, 22, 65);
  // The last silence runs into the idle device's: at least its 29 units were written.
  EXPECT_FALSE(runs[3].sounding);
  EXPECT_GE(runs[3].length / unit, 29.0 - 1.0);
  EXPECT_EQ(runs.size(), 4u);
}

}  // namespace
