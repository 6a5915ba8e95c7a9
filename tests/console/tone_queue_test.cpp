/*
 * Checks how tones and music are queued and how the calls that play them wait for the player. The
 * programs run on a headless platform, so the time that passes can be compared exactly, in units
 * of 2500 microseconds. A sound in the foreground makes the next call wait for it, while after
 * "mb" a call waits only for room in the queue. beep waits for all queued sound, and the end of a
 * program drops it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sound_helpers.hpp"

using sound_testing::entriesPlayed;
using sound_testing::Entry;
using sound_testing::unitMicros;
using testing_support::HeadlessConsole;

namespace {

// A call to soundTone and the entries it should leave in the record; for calls that fail the list
// stays empty.
struct ToneCase {
  int frequency;
  float ticks;
  std::vector<Entry> entries;
};

class SoundToneQueues : public ::testing::TestWithParam<ToneCase> {};

// 0.18 ticks are 3.96 units and become 4, 0.02 ticks are 0.44 units and become none, and 3000
// ticks would be 66000 units and are held at 65535.
TEST_P(SoundToneQueues, TwentyTwoUnitsATickRoundedHalfToEven) {
  HeadlessConsole h;
  const ToneCase& c = GetParam();
  h.run([&](console::Console& con) {
    con.soundTone(c.frequency, c.ticks);
    // Without this the program could end while tones are still waiting, and its end drops them.
    sound_testing::playOut(con);
  });
  EXPECT_EQ(entriesPlayed(h.platform), c.entries) << c.frequency << " Hz, " << c.ticks << " ticks";
  EXPECT_EQ(h.platform.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Tones, SoundToneQueues,
                         ::testing::Values(ToneCase{800, 0.18f, {{800, 4}}}, ToneCase{37, 18.0f, {{37, 396}}},
                                           ToneCase{37, 5.0f, {{37, 110}}}, ToneCase{32767, 1.0f, {{32767, 22}}},
                                           ToneCase{0, 2.0f, {{0, 44}}},
                                           // 5.5 and 16.5 units: halves go to the even neighbour.
                                           ToneCase{440, 0.25f, {{440, 6}}}, ToneCase{440, 0.75f, {{440, 16}}},
                                           // Too short to come to a unit: nothing is queued.
                                           ToneCase{440, 0.02f, {}},
                                           // Long tones are held at the longest entry.
                                           ToneCase{100, 65535.0f, {{100, 65535}}},
                                           ToneCase{100, 3000.0f, {{100, 65535}}}),
                         [](const auto& test) { return "case" + std::to_string(test.index); });

class SoundToneErrors : public ::testing::TestWithParam<ToneCase> {};

TEST_P(SoundToneErrors, EndTheProgramWithError5AndQueueNothing) {
  HeadlessConsole h;
  h.platform.after(testing_support::seconds(1)).type(" ");
  // Stays false only if soundTone does not return to the program after the error.
  bool carriedOn = false;
  const ToneCase& c = GetParam();
  h.run([&](console::Console& con) {
    con.soundTone(c.frequency, c.ticks);
    carriedOn = true;
  });
  EXPECT_FALSE(carriedOn) << c.frequency << " Hz, " << c.ticks << " ticks";
  EXPECT_NE(h.screen().find("Error 05 occurred"), std::string::npos) << h.screen();
  EXPECT_TRUE(h.platform.tones().empty());
}

// Apart from 0, frequencies run from 37 to 32767, and ticks from 0 to 65535; the cases lie just
// outside these limits or further off. The last one shows that a wrong frequency is an error even
// with zero ticks, which would otherwise silence the player.
INSTANTIATE_TEST_SUITE_P(Tones, SoundToneErrors,
                         ::testing::Values(ToneCase{1, 1.0f, {}}, ToneCase{36, 1.0f, {}}, ToneCase{-1, 1.0f, {}},
                                           ToneCase{32768, 1.0f, {}}, ToneCase{440, -1.0f, {}},
                                           ToneCase{440, -0.01f, {}}, ToneCase{440, 65536.0f, {}},
                                           ToneCase{36, 0.0f, {}}),
                         [](const auto& test) { return "case" + std::to_string(test.index); });

// With a tone sounding and 38 waiting, the next call returns only once the
// sounding tone has ended and the player has taken the head entry.
TEST(ToneQueue, AFullQueuePacesTheCaller) {
  HeadlessConsole h;
  const auto start = h.platform.now();
  h.run([&](console::Console& con) {
    // Puts sound in the background; in the foreground the second soundTone would already wait for
    // the first.
    con.playMusic("mb");
    // The first of the 39 tones starts and the other 38 fill the queue, so no call has to wait and
    // the clock stands still.
    for (int i = 0; i < 39; ++i) con.soundTone(100 + i, 1.0f);
    EXPECT_EQ(console::consoleState(con).platform->now(), start);
    const auto at = console::consoleState(con).sound.player.position();
    EXPECT_EQ(at.waiting, 38u);
    EXPECT_EQ(at.sounding.frequency, 100);
    con.soundTone(500, 1.0f);
    // One tick is 22 units, 55000 microseconds. The wait ends as soon as tone 101 leaves the
    // queue, not when the queue is empty.
    EXPECT_EQ(console::consoleState(con).platform->now(), start + 22 * unitMicros);
    EXPECT_EQ(console::consoleState(con).sound.player.position().sounding.frequency, 101);
    con.soundTone(501, 1.0f);
    EXPECT_EQ(console::consoleState(con).platform->now(), start + 44 * unitMicros);
    sound_testing::playOut(con);
  });
  const auto& tones = h.platform.tones();
  ASSERT_EQ(tones.size(), 41u);
  for (std::size_t i = 0; i < tones.size(); ++i) {
    // Tone i starts exactly i ticks after the first, so the waits of the caller leave no gap
    // between tones.
    EXPECT_EQ(tones[i].at, start + static_cast<long>(i) * 22 * unitMicros) << i;
  }
  EXPECT_EQ(tones[39].frequency, 500);
  EXPECT_EQ(tones[40].frequency, 501);
}

// Music is paced the same way, note by note.
TEST(ToneQueue, MusicFasterThanItPlaysWaitsForRoom) {
  HeadlessConsole h;
  const auto start = h.platform.now();
  h.run([&](console::Console& con) {
    std::string chirps = "mbt255l14";
    for (int i = 0; i < 25; ++i) chirps += "n9n1";  // 100 entries of 22 and 3 units
    con.playMusic(chirps);
    // 61 entries have been taken when the last one finds room: 30 notes and a half.
    EXPECT_EQ(console::consoleState(con).platform->now(), start + (30 * 25 + 22) * unitMicros);
    EXPECT_EQ(console::consoleState(con).sound.player.position().waiting, 38u);
  });
}

// A key typed while the caller waits for the queue does not stop time.
TEST(ToneQueue, AKeyWaitingDoesNotHoldUpTheWait) {
  HeadlessConsole h;
  h.platform.type("a");
  const auto start = h.platform.now();
  h.run([&](console::Console& con) {
    con.soundTone(440, 1.0f);
    con.soundTone(440, 1.0f);  // foreground: waits for the first
    EXPECT_EQ(console::consoleState(con).platform->now(), start + 22 * unitMicros);
    // The key is still there afterwards: the wait neither used it up nor was cut short by it.
    EXPECT_EQ(h.platform.keysLeft(), 1u);
  });
}

TEST(SoundTone, InForegroundTheSecondToneWaitsUntilTheFirstHasFinished) {
  HeadlessConsole h;
  const auto start = h.platform.now();
  h.run([&](console::Console& con) {
    con.soundTone(440, 5.0f);
    // The first call returns at once with its tone running; the wait falls to the second call,
    // which needs 5 * 22 = 110 units.
    EXPECT_EQ(console::consoleState(con).platform->now(), start);
    EXPECT_TRUE(console::consoleState(con).sound.player.position().running);
    con.soundTone(880, 1.0f);
    EXPECT_EQ(console::consoleState(con).platform->now(), start + 110 * unitMicros);
  });
  const auto& tones = h.platform.tones();
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(tones[1].at, start + 110 * unitMicros);
}

TEST(SoundTone, ZeroTicksSilencesAndEmptiesTheQueueAtOnce) {
  HeadlessConsole h;
  const auto start = h.platform.now();
  h.run([&](console::Console& con) {
    con.playMusic("mb");
    for (int i = 0; i < 10; ++i) con.soundTone(200 + i, 2.0f);
    // Zero ticks queues nothing, not even the 1000 Hz given with it: it stops the sounding tone
    // and drops the nine waiting ones.
    con.soundTone(1000, 0.0f);
    const auto at = console::consoleState(con).sound.player.position();
    EXPECT_FALSE(at.running);
    EXPECT_EQ(at.waiting, 0u);
    con.beep();
    // No time has passed, since with the queue empty beep has nothing to wait for.
    EXPECT_EQ(console::consoleState(con).platform->now(), start);
    // Sound starts again from the empty queue.
    con.soundTone(300, 1.0f);
    con.beep();
    EXPECT_EQ(console::consoleState(con).platform->now(), start + 22 * unitMicros);
  });
  // The first tone is recorded with its full 44 units although it was cut off, because the record
  // shows what was started. The nine dropped tones do not appear.
  EXPECT_EQ(entriesPlayed(h.platform), (std::vector<Entry>{{200, 44}, {300, 22}}));
  ASSERT_EQ(h.platform.bells().size(), 2u);
  EXPECT_EQ(h.platform.bells()[0].at, start);
}

TEST(Beep, SoundsOnlyAfterAChirpHasEnded) {
  HeadlessConsole h;
  const auto start = h.platform.now();
  h.run([](console::Console& con) {
    // In the background playMusic returns before the music has ended, so the delay of the bell,
    // 102 units or 255000 microseconds, comes from beep.
    con.playMusic("mbt255l14n9n0n1n0");
    con.beep();
  });
  ASSERT_EQ(h.platform.bells().size(), 1u);
  EXPECT_EQ(h.platform.bells()[0].at, start + 102 * unitMicros);
}

TEST(Beep, WithNothingPlayingSoundsAtOnce) {
  HeadlessConsole h;
  const auto start = h.platform.now();
  h.run([](console::Console& con) { con.beep(); });
  ASSERT_EQ(h.platform.bells().size(), 1u);
  EXPECT_EQ(h.platform.bells()[0].at, start);
}

TEST(ProgramEnd, DropsQueuedSoundAndSwitchesTheSpeakerOff) {
  HeadlessConsole h;
  // The program ends right after queueing, with the first note still sounding. That note is the
  // only one in the record; the notes behind it are dropped before they start.
  h.run([](console::Console& con) { con.playMusic("mbt120l1n1n2n3"); });
  const auto at = console::consoleState(h.con).sound.player.position();
  EXPECT_FALSE(at.running);
  EXPECT_EQ(at.waiting, 0u);
  EXPECT_EQ(entriesPlayed(h.platform), (std::vector<Entry>{{65, 700}}));
}

}  // namespace
