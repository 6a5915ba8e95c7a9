// Game over: the name entry, the table stored and shown, and the question for
// another game. The answer's newline on row 24 scrolls the screen up one row.
#include <gtest/gtest.h>

#include <optional>

#include "mazechase/game_flow.hpp"
#include "mazechase/score_file.hpp"
#include "score_files.hpp"
#include "support/headless_console.hpp"

namespace mazechase_test {
namespace {

using testing_support::HeadlessConsole;
using testing_support::seconds;

struct Ending {
  float score;
  int screen = 1;
  int ghosts = 1;
  std::string typedName = "Bob";
};

class GameOver : public ::testing::Test {
 protected:
  TempDir dir;
  HeadlessConsole h;

  // Plays the game-over part of a game that ended as told, answering Y to another game.
  void finish(const Ending& e, const std::filesystem::path& scores) {
    mazechase::MazeGame game;
    game.score = e.score;
    game.screenNumber = e.screen;
    game.figureCount = e.ghosts + 1;
    mazechase::TopTen table;
    const mazechase::ScoreFileReport problem = mazechase::readTopTen(scores, table);
    h.platform.type("12345678");  // typed during play: eight keys are thrown away
    h.platform.after(seconds(2)).type(e.typedName + "\r").after(seconds(1)).type("y\r");
    h.run([&](console::Console& con) { mazechase::gameOver(con, game, table, scores, problem); });
  }
  void finish(const Ending& e) { finish(e, dir.path()); }
};

TEST_F(GameOver, WithoutAFileAnyScoreAboveZeroEntersAndTheFileHolds320Bytes) {
  finish({5.0f});
  const Bytes file = readBytes(dir.scoreFile());
  ASSERT_EQ(file.size(), 320u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 32), record(1, "Bob", 5.0f, 1, 1));
  EXPECT_NE(h.row(1).find("Bob"), std::string::npos);
  EXPECT_NE(h.row(1).find(" 5 "), std::string::npos);
  EXPECT_NE(h.row(23).find("Do you want another game ( Y or N )? y"), std::string::npos);
}

TEST_F(GameOver, OnlyEightKeysTypedDuringPlayAreThrownAway) {
  mazechase::MazeGame game;
  game.score = 5.0f;
  mazechase::TopTen table;
  mazechase::loadTopTen(dir.path(), table);
  h.platform.type("123456789");  // the ninth waits for the name entry
  h.platform.after(seconds(2)).type("Bob\r").after(seconds(1)).type("y\r");
  h.run([&](console::Console& con) { mazechase::gameOver(con, game, table, dir.path(), {}); });
  const Bytes file = readBytes(dir.scoreFile());
  ASSERT_EQ(file.size(), 320u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 32), record(1, "9Bob", 5.0f, 1, 1));
}

// With no keys typed during play, the eight polls that throw keys away find
// nothing and return at once: the name is asked for the moment the game ends.
TEST_F(GameOver, ThrowingAwayKeysTakesNoTime) {
  mazechase::MazeGame game;
  game.score = 5.0f;
  mazechase::TopTen table;
  mazechase::loadTopTen(dir.path(), table);
  const auto start = h.platform.now();
  std::optional<console::platform::Micros> askedAt;
  h.platform.whenOutOfKeys([&] {
    if (!askedAt && h.screen().find("Enter your name") != std::string::npos) {
      askedAt = h.platform.now();
      h.platform.type("Bob\r");
    } else if (h.screen().find("another game") != std::string::npos) {
      h.platform.type("y\r");
    }
  });
  h.run([&](console::Console& con) { mazechase::gameOver(con, game, table, dir.path(), {}); });
  ASSERT_TRUE(askedAt.has_value());
  EXPECT_EQ(*askedAt, start);
}

TEST_F(GameOver, ZeroDoesNotEnterAnEmptyTable) {
  finish({0.0f});
  EXPECT_EQ(std::filesystem::file_size(dir.scoreFile()), 0u);
  EXPECT_EQ(h.row(22).substr(0, 17), "Your score is  0 ");
}

TEST_F(GameOver, AScoreEqualToTheTenthDoesNotEnterAndNothingIsWritten) {
  writeBytes(dir.scoreFile(), tenRecords());
  finish({10.0f});
  EXPECT_EQ(readBytes(dir.scoreFile()), tenRecords());
  EXPECT_EQ(dir.names(), std::vector<std::string>{"hiscore.mc"});
  EXPECT_EQ(h.row(22).substr(0, 18), "Your score is  10 ");
  EXPECT_EQ(h.screen().find("Name"), std::string::npos) << "the table is not shown";
}

TEST_F(GameOver, EnteredResultsAreStoredInTheirPlace) {
  struct Case {
    Ending ending;
    int rank;
    Bytes expected;
  };
  const std::string name25 = "ABCDEFGHIJKLMNOPQRSTUVWXY";
  for (const Case& c : {
           Case{{40.0f}, 8, record(8, "Bob", 40.0f, 1, 1)},  // below the 40 already there
           Case{{45.0f, 2, 3}, 7, record(7, "Bob", 45.0f, 2, 3)},
           Case{{500.0f, 1, 4, "Amy"}, 1, record(1, "Amy", 500.0f, 1, 4)},
           Case{{11.0f, 1, 1, name25}, 10, record(10, "ABCDEFGHIJKLMNOPQRST", 11.0f, 1, 1)},
       }) {
    TempDir here;
    writeBytes(here.scoreFile(), tenRecords());
    HeadlessConsole fresh;
    mazechase::MazeGame game;
    game.score = c.ending.score;
    game.screenNumber = c.ending.screen;
    game.figureCount = c.ending.ghosts + 1;
    mazechase::TopTen table;
    mazechase::loadTopTen(here.path(), table);
    fresh.platform.after(seconds(2)).type(c.ending.typedName + "\r").after(seconds(1)).type("y\r");
    fresh.run([&](console::Console& con) { mazechase::gameOver(con, game, table, here.path(), {}); });
    const Bytes file = readBytes(here.scoreFile());
    ASSERT_EQ(file.size(), 320u);
    const auto at = file.begin() + 32 * (c.rank - 1);
    EXPECT_EQ(Bytes(at, at + 32), c.expected) << c.ending.score;
    const Bytes old = tenRecords();
    // The one that was tenth has dropped off; the others moved down by one below the new one.
    const auto last = file.begin() + 32 * 9;
    if (c.rank < 10) {
      EXPECT_EQ(Bytes(last + 2, last + 30), Bytes(old.begin() + 32 * 8 + 2, old.begin() + 32 * 8 + 30));
    }
  }
}

TEST_F(GameOver, ThePrizeLineAndTheNamePrompt) {
  HeadlessConsole fresh;
  mazechase::MazeGame game;
  game.score = 12;
  mazechase::TopTen table;
  fresh.platform.after(seconds(2)).type("Bob\r");
  fresh.platform.setIdleLimit(seconds(5));
  EXPECT_THROW(fresh.run([&](console::Console& con) { mazechase::gameOver(con, game, table, dir.path(), {}); }),
               console::platform::ScriptExhausted);
  // Still asking for another game: the table, and the question on row 24.
  EXPECT_NE(fresh.row(2).find("Bob"), std::string::npos);
  EXPECT_EQ(fresh.row(24).substr(0, 37), "Do you want another game ( Y or N )? ");
}

TEST_F(GameOver, ADirectoryThatCannotBeWrittenShowsTheTableAndAOneLineMessage) {
  finish({77.0f}, dir.path() / "missing");
  EXPECT_NE(h.row(1).find("Bob"), std::string::npos);
  EXPECT_NE(h.row(1).find("77"), std::string::npos);
  EXPECT_EQ(h.row(21).substr(0, 22), "hiscore.mc not stored:");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

TEST_F(GameOver, AReadOnlyDirectoryIsNotWritten) {
  writeBytes(dir.scoreFile(), tenRecords());
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  {
    const NoFileMayGrow full;  // root writes into the read-only directory, but not a byte more
    finish({95.0f});
  }
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(readBytes(dir.scoreFile()), tenRecords());
  EXPECT_EQ(dir.names(), std::vector<std::string>{"hiscore.mc"}) << "no temporary file left";
  EXPECT_EQ(h.row(21).substr(0, 22), "hiscore.mc not stored:");
  EXPECT_NE(h.row(3).find("Bob"), std::string::npos) << "the table shows the new result second all the same";
}

TEST_F(GameOver, AFileThatCannotBeReadIsNotReplaced) {
  std::filesystem::create_directory(dir.scoreFile());
  finish({95.0f});
  EXPECT_TRUE(std::filesystem::is_directory(dir.scoreFile()));
  EXPECT_EQ(h.row(21).substr(0, 37), "hiscore.mc not stored: Is a directory");
}

}  // namespace
}  // namespace mazechase_test
