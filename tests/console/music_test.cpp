/*
 * Plays music texts on a headless console and compares the tones that reach the platform with the
 * expected frequencies and lengths. The arithmetic behind them is also tested directly, through
 * noteFrequency and noteUnits, which helps to tell a wrong calculation from a wrongly read text.
 * Mode, tempo and length belong to the console and last from one playMusic call to the next, so
 * the order of calls matters within a test. Background texts return before they have sounded, and
 * a program that ends too early cuts them off.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "music.hpp"
#include "sound_helpers.hpp"

using console::MusicMode;
using sound_testing::entriesPlayed;
using sound_testing::Entry;
using sound_testing::unitMicros;
using testing_support::HeadlessConsole;

namespace {

struct MusicCase {
  const char* text;
  // Pairs of frequency and length in units of 2.5 ms. Frequency 0 is a silence.
  std::vector<Entry> entries;
};

class MusicQueues : public ::testing::TestWithParam<MusicCase> {};

TEST_P(MusicQueues, TheEntriesOfTheText) {
  HeadlessConsole h;
  const MusicCase& c = GetParam();
  h.run([&](console::Console& con) {
    con.playMusic(c.text);
    // The background texts are still sounding when playMusic returns, so they need this time
    // before the run ends.
    sound_testing::playOut(con);
  });
  EXPECT_EQ(entriesPlayed(h.platform), c.entries) << c.text;
}

// Sound and silence are each rounded down on their own: l8 at tempo 120 gives d = 96000 / 960 =
// 100, of which 7/8 is 87 and 1/8 is 12, so the pair lasts 99 units. With d = 7 or 5 the eighth
// comes to 0 and the silence is left out. n0 is not split and keeps the whole d. Upper or lower
// case, blanks, tabs, leading zeros and a semicolon after a command make no difference.
INSTANTIATE_TEST_SUITE_P(
    Texts, MusicQueues,
    ::testing::Values(MusicCase{"mbt255l14", {}}, MusicCase{"", {}},
                      // d = 96000 / (255 x 14) = 26: a note is 7/8 sound and 1/8 silence.
                      MusicCase{"mbt255l14n9n0n1n0", {{104, 22}, {0, 3}, {0, 26}, {65, 22}, {0, 3}, {0, 26}}},
                      // d = 7 leaves no room for a silence.
                      MusicCase{"MB T255 L48 N20;", {{196, 6}}}, MusicCase{"mbt255l48n70", {{3520, 6}}},
                      // d = 96000 / (120 x 64) = 12: 10 units of sound, the silence one unit.
                      MusicCase{"mbt120l64n1", {{65, 10}, {0, 1}}},
                      // A quarter note at tempo 120 is half a second, 200 units.
                      MusicCase{"mbn34", {{440, 175}, {0, 25}}}, MusicCase{"mbn0", {{0, 200}}},
                      MusicCase{" M\tb t 120 L 4 n 34 ", {{440, 175}, {0, 25}}},
                      MusicCase{"mbT00120l00004N034", {{440, 175}, {0, 25}}},
                      MusicCase{"mbt32;l1;n1;", {{65, 2625}, {0, 375}}}, MusicCase{"mbt255l64n84", {{7902, 4}}},
                      MusicCase{"mbt255l64n73n72", {{4186, 4}, {3951, 4}}},
                      MusicCase{"mbl8n1n13n25n37n49n61n73",
                                {{65, 87},
                                 {0, 12},
                                 {131, 87},
                                 {0, 12},
                                 {262, 87},
                                 {0, 12},
                                 {523, 87},
                                 {0, 12},
                                 {1047, 87},
                                 {0, 12},
                                 {2093, 87},
                                 {0, 12},
                                 {4186, 87},
                                 {0, 12}}}),
    [](const auto& test) { return "case" + std::to_string(test.index); });

TEST(MusicState, StartsInForegroundAtTempo120AndLength4AndKeepsChanges) {
  HeadlessConsole h;
  auto m = h.con.musicState();
  EXPECT_EQ(m.mode, MusicMode::foreground);
  EXPECT_EQ(m.tempo, 120);
  EXPECT_EQ(m.length, 4);
  h.con.playMusic("mbt255l14");
  m = h.con.musicState();
  EXPECT_EQ(m.mode, MusicMode::background);
  EXPECT_EQ(m.tempo, 255);
  EXPECT_EQ(m.length, 14);
  // Tempo 32 must survive the next call, which sets only length and mode.
  h.con.playMusic("t32");
  h.con.playMusic("L64 mF");
  m = h.con.musicState();
  EXPECT_EQ(m.mode, MusicMode::foreground);
  EXPECT_EQ(m.tempo, 32);
  EXPECT_EQ(m.length, 64);
  EXPECT_TRUE(h.platform.tones().empty());
}

TEST(NoteFrequency, TheTopOctaveIsEqualTemperedAndLowerOctavesShiftWithRounding) {
  EXPECT_EQ(console::noteFrequency(34), 440);
  EXPECT_EQ(console::noteFrequency(1), 65);
  EXPECT_EQ(console::noteFrequency(9), 104);
  EXPECT_EQ(console::noteFrequency(20), 196);
  EXPECT_EQ(console::noteFrequency(70), 3520);
  EXPECT_EQ(console::noteFrequency(82), 7040);
  for (int n = 1; n <= 84; ++n) {
    const double exact = 440.0 * std::pow(2.0, (n - 34) / 12.0);
    // Two roundings can add up: at most half a hertz in the top octave, made smaller by the shift
    // down, and at most another half in the result.
    EXPECT_LE(std::abs(console::noteFrequency(n) - exact), 1.0) << "note " << n;
    if (n > 72) {
      EXPECT_EQ(console::noteFrequency(n), std::lround(exact)) << "note " << n;
    }
    // Below the top octave: the top octave's value over 2^k, rounded half up.
    const int k = 6 - (n - 1) / 12;
    const double top = static_cast<double>(std::lround(exact * std::pow(2.0, k)));
    // For note 1, k is 6: six octaves up, 65.41 Hz becomes 4186, and 4186 / 64 = 65.4 gives 65.
    // Adding 0.5 before the floor rounds a half up.
    EXPECT_EQ(console::noteFrequency(n), std::floor(top / std::pow(2.0, k) + 0.5)) << "note " << n;
  }
}

TEST(NoteUnits, IsWholeUnitsOfTheNoteValueAtTheTempo) {
  // The result is 96000 / (tempo x length) without its fraction: 96000 / (255 x 48) = 7.84 gives
  // 7.
  EXPECT_EQ(console::noteUnits(120, 4), 200);
  EXPECT_EQ(console::noteUnits(255, 14), 26);
  EXPECT_EQ(console::noteUnits(255, 48), 7);
  EXPECT_EQ(console::noteUnits(255, 64), 5);
  EXPECT_EQ(console::noteUnits(32, 1), 3000);
}

// Foreground music returns when it has played out; background music at once.
TEST(PlayMusic, ForegroundWaitsUntilPlayedOutAndBackgroundReturnsAtOnce) {
  HeadlessConsole h;
  const auto start = h.platform.now();
  h.run([&](console::Console& con) {
    con.playMusic("t255l14n9n0n1n0");
    // The six entries add up to 102 units: 22 + 3 + 26 for n9n0, and the same again for n1n0.
    EXPECT_EQ(console::consoleState(con).platform->now(), start + 102 * unitMicros);
    EXPECT_FALSE(console::consoleState(con).sound.player.position().running);
    const auto later = console::consoleState(con).platform->now();
    con.playMusic("mbn9n0n1n0");
    EXPECT_EQ(console::consoleState(con).platform->now(), later);
    EXPECT_TRUE(console::consoleState(con).sound.player.position().running);
  });
  // The entries followed each other without gaps.
  const auto& tones = h.platform.tones();
  ASSERT_EQ(tones.size(), 7u);  // the program ended during the second text
  // Entries 0 to 5 are the first text's. The seventh belongs to the second text and is not
  // compared.
  for (std::size_t i = 1; i < 6; ++i) {
    EXPECT_EQ(tones[i].at, tones[i - 1].at + tones[i - 1].units * unitMicros) << i;
  }
}

// Each parameter is a fragment placed between n9 and n1, so "t" is read as "tn1", a tempo without
// a number.
class MusicErrors : public ::testing::TestWithParam<const char*> {};

// A text the console does not accept ends the program with error 5, after the
// tones before the fault have been queued.
TEST_P(MusicErrors, EndTheProgramWithError5) {
  HeadlessConsole h;
  h.platform.after(testing_support::seconds(1)).type(" ");
  bool carriedOn = false;
  h.run([&](console::Console& con) {
    con.playMusic(std::string("mbt255l14n9") + GetParam() + "n1");
    carriedOn = true;
  });
  EXPECT_FALSE(carriedOn) << GetParam();
  EXPECT_NE(h.screen().find("Error 05 occurred"), std::string::npos) << h.screen();
  EXPECT_EQ(h.platform.exitCode(), 1);
  // The count is open because a fragment may hold a valid note before its fault, as "n20;;" does.
  // 104 Hz is n9; 65 Hz is n1, which stands after the fault and must not sound.
  ASSERT_GE(h.platform.tones().size(), 1u);
  EXPECT_EQ(h.platform.tones().front().frequency, 104);
  for (const auto& tone : h.platform.tones()) EXPECT_NE(tone.frequency, 65) << GetParam();
}

// Several values lie just outside the ranges: 32 to 255 for tempo, 1 to 64 for length, up to 84
// for notes. "t 2 5 5" fails because blanks may stand before a number but not between its digits.
INSTANTIATE_TEST_SUITE_P(Texts, MusicErrors,
                         ::testing::Values("t31", "t256", "l0", "l65", "n85", "t", "tn", "n", "x", "mx", "m", "ms",
                                           "n20;;", "t100000", "n-1", "o3", "c", " ;", ",", "t 2 5 5", "l1.5"),
                         [](const auto& test) { return "case" + std::to_string(test.index); });

// A later setting replaces the earlier one, so the state shows only the upper bounds. That 32 and
// 1 were accepted as well is shown by the exit code 0.
TEST(MusicLimits, TempoAndLengthAtTheirBoundsAreAccepted) {
  HeadlessConsole h;
  h.run([](console::Console& con) { con.playMusic("mbt32t255l1l64n0n84"); });
  EXPECT_EQ(h.con.musicState().tempo, 255);
  EXPECT_EQ(h.con.musicState().length, 64);
  EXPECT_EQ(h.platform.exitCode(), 0);
}

}  // namespace
