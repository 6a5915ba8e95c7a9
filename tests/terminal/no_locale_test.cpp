// The games where no locale is set at all (LANG, LC_ALL and LC_CTYPE unset),
// as in most containers and in logins without LANG. The C library then names
// plain ASCII, which there means that nobody chose a locale, not that the
// terminal cannot show more: the games write as to a UTF-8 terminal, and their
// screens are the same, cell for cell, as in one.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/pty_child.hpp"

namespace {

using terminal_testing::PtyChild;
using terminal_testing::VirtualTerminal;

enum class Locale { none, utf8 };

// The game as a player starts it, in a folder of its own (for its score file).
PtyChild startGame(const char* program, Locale locale, const std::filesystem::path& folder) {
  return PtyChild([program, locale, folder] {
    if (locale == Locale::none) {
      unsetenv("LC_ALL");
      unsetenv("LC_CTYPE");
      unsetenv("LANG");
    }
    if (chdir(folder.c_str()) != 0) return 126;
    execl(program, program, static_cast<char*>(nullptr));
    return 127;
  });
}

class GameFolder {
 public:
  GameFolder() {
    char name[] = "/tmp/no-locale-XXXXXX";
    path_ = mkdtemp(name);
  }
  ~GameFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

bool isBoxDrawing(char32_t glyph) { return glyph >= U'\u2500' && glyph <= U'\u257F'; }

// The cells that count, each the same glyph in its colours as in the UTF-8
// terminal; the first that differs is said. Returns how many were compared.
template <typename Counts>
int expectSameCells(const VirtualTerminal& plain, const VirtualTerminal& utf8, Counts counts) {
  int compared = 0;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const auto want = utf8.cell(row, column);
      const auto seen = plain.cell(row, column);
      if (!counts(want.glyph) && !counts(seen.glyph)) continue;
      ++compared;
      if (seen.glyph != want.glyph || seen.foreground != want.foreground || seen.background != want.background) {
        ADD_FAILURE() << "row " << row << " column " << column << " shows U+" << std::hex
                      << static_cast<std::uint32_t>(seen.glyph) << " in " << std::dec << seen.foreground << " on "
                      << seen.background << " for U+" << std::hex << static_cast<std::uint32_t>(want.glyph) << " in "
                      << std::dec << want.foreground << " on " << want.background << ":\n"
                      << plain.rowText(row) << "\nin UTF-8:\n"
                      << utf8.rowText(row);
        return compared;
      }
    }
  }
  return compared;
}

int expectSameScreen(const VirtualTerminal& plain, const VirtualTerminal& utf8) {
  return expectSameCells(plain, utf8, [](char32_t) { return true; });
}

// Both games started, each shown to the same point.
void playBoth(PtyChild& plain, PtyChild& utf8, std::string_view keys, std::string_view until, const char* what) {
  for (PtyChild* game : {&plain, &utf8}) {
    if (!keys.empty()) game->send(keys);
    ASSERT_TRUE(game->waitFor(until)) << what;
    ASSERT_TRUE(game->catchUp()) << what;
  }
}

void expectEndsWithNotice(PtyChild& game, std::string_view key) {
  game.send(key);
  ASSERT_TRUE(game.waitFor("Distribution Encouraged!")) << "the closing notice";
  const int status = game.waitForEnd();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(NoLocale, PegsolsTitleAndBoardAreAsInAUtf8Terminal) {
  GameFolder plainFolder, utf8Folder;
  PtyChild plain = startGame(PEGSOL_PROGRAM, Locale::none, plainFolder.path());
  PtyChild utf8 = startGame(PEGSOL_PROGRAM, Locale::utf8, utf8Folder.path());
  playBoth(plain, utf8, "", "Press ESCape to Exit", "the title screen");
  expectSameScreen(plain.screen(), utf8.screen());
  playBoth(plain, utf8, "x", "Enter 99 to Re-Start/0 TO Exit", "the board");
  expectSameScreen(plain.screen(), utf8.screen());
  EXPECT_GT(expectSameCells(plain.screen(), utf8.screen(), isBoxDrawing), 0) << "the empty hole's frame";
  expectEndsWithNotice(plain, "0\r");
}

TEST(NoLocale, MazechasesTableAndMazeAreAsInAUtf8Terminal) {
  GameFolder plainFolder, utf8Folder;
  PtyChild plain = startGame(MAZECHASE_PROGRAM, Locale::none, plainFolder.path());
  PtyChild utf8 = startGame(MAZECHASE_PROGRAM, Locale::utf8, utf8Folder.path());
  playBoth(plain, utf8, "", "How many GHOSTS (1 to 4)?", "the table and the question");
  expectSameScreen(plain.screen(), utf8.screen());
  playBoth(plain, utf8, "1\r", "Press ESCape", "the maze");
  // The walls stand as in UTF-8; the figures move on their own.
  EXPECT_GT(expectSameCells(plain.screen(), utf8.screen(), isBoxDrawing), 200) << "the maze's walls";
  expectEndsWithNotice(plain, "\x1b");
}

}  // namespace
