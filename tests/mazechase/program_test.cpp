// The whole program on the headless clock: the table, the number of ghosts,
// play, game over and the closing notice. The seed comes from the clock.
#include <gtest/gtest.h>

#include "mazechase/game_flow.hpp"
#include "notice/closing_notice.hpp"
#include "score_files.hpp"
#include "support/headless_console.hpp"

namespace mazechase_test {
namespace {

using testing_support::HeadlessConsole;
using testing_support::seconds;

// Shows the notice on a console of its own, so that the tests can compare a program's final screen
// with it as a whole.
std::string noticeScreen() {
  HeadlessConsole h;
  h.run([](console::Console& con) { notice::showClosingNotice(con, notice::NoticeKind::mazechase); });
  return h.screen();
}

// Only the seconds matter, with the tens digit's character code as the low byte: for 59 that is 53
// + 256 * 57 = 14645. That leaves 60 possible seeds, and 09:05:00 and 24:00:00 give the same one.
TEST(MazeProgram, SeedIsTheSecondsDigitsAsLowAndHighByte) {
  struct Case {
    const char* time;
    int seed;
  };
  for (const Case& c : {Case{"09:05:00", 12336}, {"09:05:59", 14645}, {"23:59:56", 13877}, {"24:00:00", 12336}}) {
    EXPECT_EQ(mazechase::seedFromTime(c.time), c.seed) << c.time;
  }
}

TEST(MazeProgram, GhostCountOutsideOneToFourRingsTheBellAndAsksAgain) {
  HeadlessConsole h;
  h.platform.type("0\r5\r-1\rx\r4\r");
  int count = 0;
  h.run([&](console::Console& con) { count = mazechase::askGhostCount(con); });
  EXPECT_EQ(count, 4);
  // Four answers are refused but only 0, 5 and -1 ring the bell; "x" is no number and brings "Redo
  // from start" instead.
  EXPECT_EQ(h.platform.bells().size(), 3u);
  EXPECT_NE(h.screen().find("Redo from start"), std::string::npos);
}

TEST(MazeProgram, FirstRunShowsAnEmptyTableAndAsksForTheGhosts) {
  TempDir dir;
  HeadlessConsole h;
  // No keys are scripted, so the program waits at the question about the ghosts. After an idle
  // second the platform throws, and that is the expected end of this run.
  h.platform.setIdleLimit(seconds(1));
  EXPECT_THROW(h.run([&](console::Console& con) { mazechase::runMazeGameAt(con, dir.path()); }),
               console::platform::ScriptExhausted);
  testing_support::expectGolden(h.screen(), "mazechase/first_table.txt");
  EXPECT_EQ(std::filesystem::file_size(dir.scoreFile()), 0u) << "created empty";
}

TEST(MazeProgram, EscDuringPlayShowsTheNoticeAndStoresNothing) {
  TempDir dir;
  writeBytes(dir.scoreFile(), tenRecords());
  HeadlessConsole h;
  h.platform.type("1\r").after(seconds(5)).type("\x1b");
  const int code = h.run([&](console::Console& con) { mazechase::runMazeGameAt(con, dir.path()); });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(h.screen(), noticeScreen());
  EXPECT_EQ(readBytes(dir.scoreFile()), tenRecords());
  // One dot's chirp is recorded as six tones, rests included, so more than six means that a second
  // dot was eaten.
  EXPECT_GT(h.platform.tones().size(), 6u) << "dots were eaten with chirps";
}

// Four ghosts, a player that never steers: four lives lost well within the hour.
void playLostGame(HeadlessConsole& h, const std::filesystem::path& dir, const std::string& afterwards) {
  // The hour passes on the headless clock. The answers must come after the game is over, since
  // play takes a key in each cycle and would swallow them.
  h.platform.type("4\r").after(seconds(3600)).type(afterwards);
  h.run([&](console::Console& con) { mazechase::runMazeGameAt(con, dir); });
}

TEST(MazeProgram, AWholeGameOfFourLivesEndsWithTheNameEntryAndTheTable) {
  TempDir dir;
  HeadlessConsole h;
  playLostGame(h, dir.path(), "Ann\rn\r");
  EXPECT_TRUE(h.platform.finished());
  EXPECT_EQ(h.platform.exitCode(), 0);
  EXPECT_EQ(h.screen(), noticeScreen());
  const Bytes file = readBytes(dir.scoreFile());
  // Ten records of 32 bytes, written in full even for a single score. In each, the name fills
  // bytes 2 to 21, padded with blanks, the score is a float at byte 22, the screen is at 26 and
  // the ghosts at 28.
  ASSERT_EQ(file.size(), 320u);
  EXPECT_EQ(std::string(file.begin() + 2, file.begin() + 22), "Ann" + std::string(17, ' '));
  float score;
  std::memcpy(&score, file.data() + 22, 4);
  EXPECT_GT(score, 0.0f);
  EXPECT_EQ(file[26], 1) << "ended on screen 1";
  EXPECT_EQ(file[28], 4) << "four ghosts";
  // Four falling sweeps, one for every life.
  int sweeps = 0;
  // Both values are needed: the rising sweep for an eaten ghost also contains 37, but as a first
  // tone of only 4 units.
  for (const auto& t : h.platform.tones()) sweeps += t.frequency == 37 && t.units == 396;
  EXPECT_EQ(sweeps, 4);
}

TEST(MazeProgram, AnotherGameStartsAgainFromTheTable) {
  TempDir dir;
  HeadlessConsole h;
  h.platform.setIdleLimit(seconds(1));
  // The second game is never started: the script runs out at the question about the ghosts, which
  // leaves the new table on the screen to be checked.
  EXPECT_THROW(playLostGame(h, dir.path(), "Ann\ryes\r"), console::platform::ScriptExhausted);
  const std::string screen = h.screen();
  EXPECT_NE(h.row(2).find("Ann"), std::string::npos) << screen;
  EXPECT_EQ(h.row(23).substr(0, 26), "How many GHOSTS (1 to 4)? ") << screen;
}

TEST(MazeProgram, AnAnswerBeginningWithNEndsTheProgram) {
  for (const char* answer : {"n\r", "No thanks\r", "N\r"}) {
    TempDir dir;
    // The full table keeps this low score out. With room in it the name would be asked first and
    // would take the answer meant for the question about another game.
    writeBytes(dir.scoreFile(), tenRecords());
    HeadlessConsole h;
    h.platform.type("1\r").after(seconds(3600)).type(answer);  // scores below the table: no name asked
    h.run([&](console::Console& con) { mazechase::runMazeGameAt(con, dir.path()); });
    EXPECT_EQ(h.screen(), noticeScreen()) << answer;
  }
}

}  // namespace
}  // namespace mazechase_test
