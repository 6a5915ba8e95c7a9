/*
 * Drives the tone player directly, counting time in samples instead of waiting for a clock. append
 * either starts a tone, queues it or reports a full queue; advance and render move time forward
 * and take waiting entries as sounding ones end; position shows the state in between. Every test
 * uses a player of its own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tone_queue.hpp"

using console::ToneEntry;
using console::TonePlayer;

namespace {

// At 120 samples to a period of 400 Hz, one unit is 120 samples; the literal 60 and 48 in the
// rendering test rest on this.
constexpr std::int64_t unit = console::samplesPerUnit;

TEST(TonePlayer, TakesTheHeadEntryOnTheSampleTheSoundingToneEnds) {
  TonePlayer player;
  EXPECT_EQ(player.append({440, 2}), TonePlayer::Append::started);
  EXPECT_EQ(player.append({0, 1}), TonePlayer::Append::queued);
  EXPECT_EQ(player.append({880, 3}), TonePlayer::Append::queued);
  std::vector<std::pair<ToneEntry, std::int64_t>> taken;
  // Keeps each entry taken from the queue with the sample count of the run at that moment. The
  // first entry is missing from the list because append started it without queueing it.
  const auto record = [&](ToneEntry e, std::int64_t at) { taken.push_back({e, at}); };

  // Stops one sample before the end of the first tone, so that the next single sample has to bring
  // the change.
  auto at = player.advance(2 * unit - 1, record);
  EXPECT_EQ(at.samplesLeft, 1);
  EXPECT_EQ(at.waiting, 2u);
  at = player.advance(1, record);
  EXPECT_EQ(at.sounding, (ToneEntry{0, 1}));
  EXPECT_EQ(at.samplesLeft, unit);
  EXPECT_EQ(at.waiting, 1u);
  // Goes well past the end: the run still stops at 2 + 1 + 3 = 6 units, and the surplus is not
  // counted.
  at = player.advance(10 * unit, record);
  EXPECT_FALSE(at.running);
  EXPECT_EQ(at.runSamples, 6 * unit);
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].second, 2 * unit);
  EXPECT_EQ(taken[1].first, (ToneEntry{880, 3}));
  EXPECT_EQ(taken[1].second, 3 * unit);
}

TEST(TonePlayer, HoldsThirtyEightWaitingEntriesBesideTheSoundingOne) {
  TonePlayer player;
  EXPECT_EQ(player.append({100, 1}), TonePlayer::Append::started);
  for (int i = 0; i < 38; ++i) EXPECT_EQ(player.append({200, 1}), TonePlayer::Append::queued) << i;
  EXPECT_EQ(player.append({300, 1}), TonePlayer::Append::full);
  // One sample short of the end, the sounding tone still holds its place. The next sample ends it,
  // the head entry is taken, and one place becomes free.
  player.advance(unit - 1);
  EXPECT_EQ(player.append({300, 1}), TonePlayer::Append::full);
  player.advance(1);
  EXPECT_EQ(player.append({300, 1}), TonePlayer::Append::queued);
  EXPECT_EQ(player.position().waiting, 38u);
}

TEST(TonePlayer, SilenceEmptiesTheQueueAndTheNextToneStartsItAgain) {
  TonePlayer player;
  player.append({100, 5});
  player.append({200, 5});
  // The number of the run is kept so that a later advance can name the run it was meant for.
  const auto firstRun = player.position().run;
  player.silence();
  auto at = player.position();
  EXPECT_FALSE(at.running);
  EXPECT_EQ(at.waiting, 0u);
  EXPECT_EQ(player.append({300, 1}), TonePlayer::Append::started);
  at = player.position();
  EXPECT_EQ(at.runSamples, 0);
  EXPECT_NE(at.run, firstRun);
  // An advance meant for the old run does nothing to the new one.
  EXPECT_EQ(player.advance(unit, {}, firstRun).samplesLeft, unit);
}

// Square waves at the entry's frequency, silence as zeros, entries back to back.
TEST(TonePlayer, RendersSquareWavesWithoutGaps) {
  TonePlayer player;
  player.append({400, 1});  // 120 samples a period: one period
  player.append({0, 1});
  player.append({1000, 1});  // 48 samples a period
  // Filled with 7, a value the player does not write here, so that a sample left out would show.
  std::vector<std::int16_t> out(4 * unit, 7);
  player.render(out.data(), out.size());
  const std::int16_t a = TonePlayer::amplitude;
  for (std::int64_t i = 0; i < unit; ++i) EXPECT_EQ(out[i], i < 60 ? a : -a) << i;
  for (std::int64_t i = unit; i < 2 * unit; ++i) EXPECT_EQ(out[i], 0) << i;
  // The wave starts afresh with its entry, so the phase is counted from 2 * unit: 24 samples high,
  // then 24 low.
  for (std::int64_t i = 2 * unit; i < 3 * unit; ++i) EXPECT_EQ(out[i], (i - 2 * unit) % 48 < 24 ? a : -a) << i;
  for (std::int64_t i = 3 * unit; i < 4 * unit; ++i) EXPECT_EQ(out[i], 0) << i;
  EXPECT_FALSE(player.position().running);
}

TEST(TonePlayer, TonesAboveWhatTheSampleRateCarriesAreSilent) {
  TonePlayer player;
  // At 48000 samples a second the highest frequency that can be carried is 24000 Hz, so 30000 Hz
  // has to come out as zeros.
  player.append({30000, 1});
  std::vector<std::int16_t> out(unit, 7);
  player.render(out.data(), out.size());
  for (auto v : out) EXPECT_EQ(v, 0);
}

}  // namespace
