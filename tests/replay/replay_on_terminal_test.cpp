// A game recorded on a terminal with keys and touches at irregular moments,
// then replayed with --screens: each screen it prints for a key is one the
// terminal showed by then (in order), the end screen is the one the terminal
// was left with, and the replay matches its recording.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/pty_child.hpp"
#include "support/replay_recording.hpp"
#include "support/temp_folder.hpp"

using terminal_testing::PtyChild;
using Screen = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

namespace {

using testing_support::TempFolder;

// The game on a pseudo-terminal, recording.
class RecordedGame {
 public:
  // The child's function copies the folder and the recording's path, so what runs in the child
  // does not lean on this object. It answers 120 when the folder cannot be entered and 121 when
  // the program cannot be started.
  RecordedGame(const std::string& game, const std::string& folder)
      : replay_(folder + "/" + game + ".rpl"), child_([game, folder, file = replay_] {
          // The game runs in the test's own folder, so a file it opens by a bare name, such as
          // hiscore.mc, is the test's and not one of the source tree.
          if (chdir(folder.c_str()) != 0) return 120;
          // The terminal settings are fixed here rather than inherited, so the game's output does
          // not change with the shell that started the tests.
          setenv("TERM", "xterm-256color", 1);
          unsetenv("COLORTERM");
          setenv("LANG", "C.UTF-8", 1);
          const std::string program = std::string(GAMES_DIR) + "/" + game;
          // execl returns only when it fails, so the line after it is reached only if there is no
          // such program to run.
          execl(program.c_str(), game.c_str(), "--record", file.c_str(), static_cast<char*>(nullptr));
          return 121;
        }) {}

  // Reads for the given time.
  void watch(double seconds) {
    // The cast is needed because a duration counted in double does not convert by itself to the
    // whole ticks of the steady clock.
    const auto until =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    // The text read is ignored and only the clock ends the wait, so the game's output goes on
    // being taken in while time passes and the game is not held up by a full terminal.
    child_.waitForOutput([&](const std::string&) { return Clock::now() >= until; });
  }
  bool waitFor(const char* text) { return child_.waitFor(text); }
  void send(const std::string& bytes) { child_.send(bytes); }
  void signal(int number) { child_.signal(number); }
  terminal_testing::VirtualTerminal& terminal() { return child_.screen(); }
  int end() { return child_.waitForEnd(); }
  // Every screen the terminal showed: its output fed again to a terminal of
  // the same size, the screen taken before each escape sequence (where a
  // frame can end) and at the end.
  const std::vector<Screen>& screens() {
    // The list is built once and kept. Ask for it only after end(), since output that comes after
    // the first call would not be in it. A finished list is never empty, because take() runs at
    // least once.
    if (!screens_.empty()) return screens_;
    terminal_testing::VirtualTerminal vt;
    const std::string& out = child_.output();
    std::size_t from = 0;
    // A screen is kept only when it differs from the one before it. One that comes back later is
    // added again, so the list stays in the order of showing.
    const auto take = [&] {
      Screen now;
      for (int r = 1; r <= 25; ++r) now.push_back(vt.rowText(r));
      if (screens_.empty() || now != screens_.back()) screens_.push_back(std::move(now));
    };
    // Each piece fed ends just before an escape byte, and that byte opens the next piece. For the
    // output AB, escape, [HC, the terminal gets AB, a screen is taken, and the escape goes in with
    // [HC.
    for (std::size_t at = out.find('\x1b'); at != std::string::npos; at = out.find('\x1b', at + 1)) {
      vt.feed(std::string_view(out).substr(from, at - from));
      from = at;
      take();
    }
    // What follows the last escape, or the whole output if it holds none, still has to be fed
    // before the final screen is taken.
    vt.feed(std::string_view(out).substr(from));
    take();
    return screens_;
  }
  const std::string& replay() const { return replay_; }

 private:
  // Declared before child_, and so initialised before it: the child's function copies this path
  // while child_ is being made.
  std::string replay_;
  PtyChild child_;
  std::vector<Screen> screens_;
};

// One printed screen: the line that starts with "--- " and the lines that follow it up to the next
// such line.
struct Block {
  std::string heading;
  Screen rows;
};

// The status stays -1 when the command could not be started or did not exit by itself, so a test
// for 0 fails in both cases.
struct Replayed {
  int status = -1;
  std::vector<Block> blocks;
};

// Runs the game through the shell from inFolder, so a relative file name is looked up from there
// and not from the test's folder. The names stand in single quotes and must hold none themselves.
Replayed replayScreens(const std::string& game, const std::string& file, const std::string& inFolder = ".") {
  Replayed out;
  const std::string command =
      "cd '" + inFolder + "' && " + std::string(GAMES_DIR) + "/" + game + " --replay '" + file + "' --screens";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  std::string text;
  char buffer[4096];
  while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
  const int status = pclose(pipe);
  // The shell passes on the game's status, or that of cd when the folder cannot be entered and the
  // game is not started at all.
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    // With no newline left, end is npos and the count is far too large; substr then stops at the
    // end of the text, so a last line without its newline is still taken whole.
    const std::string line = text.substr(at, end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    // Lines before the first heading belong to no block and are dropped.
    if (line.starts_with("--- ")) {
      out.blocks.push_back({line, {}});
    } else if (!out.blocks.empty()) {
      out.blocks.back().rows.push_back(line);
    }
  }
  return out;
}

// Text screens match whole; on the graphics screen the terminal shows drawn
// cells as dots, so there the characters the replay shows must stand where it shows them.
bool sameScreen(const Screen& replayed, const Screen& terminal, bool graphics) {
  if (!graphics) return replayed == terminal;
  // The rows are paired by number, so the terminal's screen must have at least as many as the
  // replayed one. The caller asserts 25 for the replayed screen, and screens() takes 25.
  for (std::size_t r = 0; r < replayed.size(); ++r) {
    std::u32string a, b;
    // Both rows go through the same decoding, because columns can be compared only by character: a
    // dot pattern takes several bytes in UTF-8.
    for (const std::string* s : {&replayed[r], &terminal[r]}) {
      std::u32string& out = s == &replayed[r] ? a : b;
      for (std::size_t i = 0; i < s->size();) {  // UTF-8 to code points
        const unsigned char c = static_cast<unsigned char>((*s)[i]);
        // The first byte gives the length. For C3 A9, n is 2, the mask 0x7f >> 2 leaves 3, and 3
        // << 6 | 0x29 gives E9, one character from two bytes.
        const int n = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
        char32_t cp = n == 1 ? c : c & (0x7f >> n);
        for (int k = 1; k < n && i + k < s->size(); ++k) cp = cp << 6 | ((*s)[i + k] & 0x3f);
        out += cp;
        i += n;
      }
    }
    // A blank in the replay accepts whatever the terminal has there, dots included. Any other
    // character must be at the same column, and a terminal row that ends before it does not match.
    for (std::size_t c = 0; c < a.size(); ++c) {
      if (a[c] != U' ' && (c >= b.size() || a[c] != b[c])) return false;
    }
  }
  return true;
}

// Every key's screen was shown by the terminal, in order; the end is the last screen.
void expectReplayShowsWhatTheTerminalShowed(RecordedGame& game, const Replayed& replayed,
                                            const std::vector<std::string>& keyNames, int exitStatus = 0,
                                            bool graphics = false) {
  // A failed ASSERT leaves only this function, not the test that called it, so a caller that goes
  // on to use the blocks has to check them again.
  ASSERT_EQ(replayed.status, 0) << "the replay matches its recording";
  // There is one block for each key and one more for the end.
  ASSERT_EQ(replayed.blocks.size(), keyNames.size() + 1);
  std::size_t seen = 0;
  for (std::size_t k = 0; k < keyNames.size(); ++k) {
    const Block& block = replayed.blocks[k];
    EXPECT_TRUE(block.heading.starts_with("--- key " + std::to_string(k + 1) + " at ")) << block.heading;
    EXPECT_TRUE(block.heading.ends_with(" s: " + keyNames[k] + " ---")) << block.heading;
    ASSERT_EQ(block.rows.size(), 25u);
    // The search starts at the last match itself, not after it, because a key may change nothing
    // and show the same screen again. It never goes back, which is what keeps the order.
    std::size_t at = seen;
    while (at < game.screens().size() && !sameScreen(block.rows, game.screens()[at], graphics)) ++at;
    ASSERT_LT(at, game.screens().size()) << block.heading << ": not a screen the terminal showed by then";
    seen = at;
  }
  const Block& end = replayed.blocks.back();
  EXPECT_EQ(end.heading, "--- end: exit status " + std::to_string(exitStatus) + " ---");
  // The end is compared whole, also for a game whose key screens were matched by their characters
  // alone.
  EXPECT_EQ(end.rows, game.screens().back());
}

TEST(ReplayOnTerminal, MazechaseWithGhostsGivesTheScreensTheTerminalShowed) {
  const TempFolder folder("replay-pty");
  RecordedGame game("mazechase", folder.string());
  ASSERT_TRUE(game.waitFor("How many GHOSTS"));
  game.send("3\r");
  // The pauses are uneven on purpose of the check: keys fall at different points of the ghosts'
  // movement, and the replay must put each of them at the same point again.
  const struct {
    double after;
    VTermKey key;
  } keys[] = {{0.83, VTERM_KEY_UP},    {0.37, VTERM_KEY_LEFT}, {1.21, VTERM_KEY_DOWN},
              {0.29, VTERM_KEY_RIGHT}, {0.66, VTERM_KEY_UP},   {0.9, VTERM_KEY_ESCAPE}};
  for (const auto& k : keys) {
    game.watch(k.after);
    // The virtual terminal supplies the bytes for the key, so the test spells out no escape
    // sequences.
    game.send(game.terminal().key(k.key, 0));
  }
  // The game must have ended before the replay is read and the screens are listed; only then are
  // both complete.
  const int status = game.end();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The answer 3 and its Enter are two keys, so with the six of the table eight names are
  // expected.
  expectReplayShowsWhatTheTerminalShowed(game, replayScreens("mazechase", game.replay()),
                                         {"3", "Enter", "Up", "Left", "Down", "Right", "Up", "Esc"});
}

TEST(ReplayOnTerminal, RouletteWithASpinGivesTheScreensTheTerminalShowed) {
  const TempFolder folder("replay-pty");
  RecordedGame game("roulette", folder.string());
  ASSERT_TRUE(game.waitFor("NUMBER OF PLAYERS"));
  game.watch(0.23);
  game.send("1\r");
  ASSERT_TRUE(game.waitFor("CHIPS"));
  game.watch(0.41);
  game.send("50\r");
  ASSERT_TRUE(game.waitFor("BET"));
  game.watch(0.17);
  // The bets are sent in one go, ahead of the questions that ask for them. They are still recorded
  // as 15 separate keys, Enter included, each with its own screen in the list below.
  game.send("17\r10\ro\r5\rS\r20\r");
  ASSERT_TRUE(game.waitFor("PLAY AGAIN"));
  game.watch(0.52);
  game.send("n\r");
  const int status = game.end();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  expectReplayShowsWhatTheTerminalShowed(game, replayScreens("roulette", game.replay()),
                                         {"1",     "Enter", "5",     "0",     "Enter", "1",    "7",     "Enter",
                                          "1",     "0",     "Enter", "o",     "Enter", "5",    "Enter", "S",
                                          "Enter", "2",     "0",     "Enter", "n",     "Enter"},
                                         0, true);
}

TEST(ReplayOnTerminal, PegsolByPenGivesTheScreensTheTerminalShowed) {
  const TempFolder folder("replay-pty");
  RecordedGame game("pegsol", folder.string());
  ASSERT_TRUE(game.waitFor("QUARN"));
  game.watch(0.3);
  // A touch is a press and a release at the same cell, with the game's output read in between for
  // as long as the pen is held down.
  const auto touch = [&](int row, int column, double hold) {
    game.send(game.terminal().mouseButton(row, column, 1, true));
    game.watch(hold);
    game.send(game.terminal().mouseButton(row, column, 1, false));
  };
  touch(12, 40, 0.13);
  ASSERT_TRUE(game.waitFor("Touch Pen"));
  game.watch(0.44);
  touch(17, 41, 0.21);  // hole 29
  game.watch(0.35);
  touch(11, 41, 0.09);  // to hole 17, over 23
  ASSERT_TRUE(game.waitFor("Move # 2"));
  game.watch(0.6);
  // Ctrl-C goes in as its byte through the terminal, not as a signal sent by the test, and the
  // replay lists it as a key.
  game.send("\x03");
  // The status is not looked at here; the end heading of the replay is checked for 130 instead.
  game.end();
  const Replayed replayed = replayScreens("pegsol", game.replay());
  // Ctrl-C breaks pen play: "*Break*" and the exit status of a break.
  expectReplayShowsWhatTheTerminalShowed(game, replayed, {"Ctrl-C"}, 130);
  // Needed although the block count was asserted above: that assertion ends only the helper, and
  // blocks[0] must exist.
  ASSERT_FALSE(replayed.blocks.empty());
  bool moved = false;
  // Touches have no blocks of their own. The only key is Ctrl-C, so the pen's move can be seen
  // only in its block, the first.
  for (const std::string& row : replayed.blocks[0].rows) moved = moved || row.find("Move # 2") != std::string::npos;
  EXPECT_TRUE(moved) << "the pen's move is in the replay";
}

// An ending signal still writes the whole recording, with an end that says so:
// the replay stops where the signal came and matches the screen shown then.
TEST(ReplayOnTerminal, AnEndingSignalWritesTheRecordingToItsEnd) {
  const TempFolder folder("replay-pty");
  RecordedGame game("mazechase", folder.string());
  ASSERT_TRUE(game.waitFor("How many GHOSTS"));
  game.send("2\r");
  game.watch(0.7);
  game.send(game.terminal().key(VTERM_KEY_LEFT, 0));
  game.watch(0.45);
  game.signal(SIGTERM);
  const int status = game.end();
  // The game must die of the signal itself and not turn it into an ordinary exit status.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  const Replayed replayed = replayScreens("mazechase", game.replay());
  ASSERT_EQ(replayed.status, 0);
  // Three keys, 2, Enter and Left, and the end make four blocks.
  ASSERT_EQ(replayed.blocks.size(), 4u);
  // 143 is 128 + 15, the number of SIGTERM. The replaying program itself still exits with 0, since
  // it matched its recording.
  EXPECT_EQ(replayed.blocks.back().heading, "--- end: exit status 143 ---");
}

// One refused command line for mazechase: the exit status expected and a piece of the text that
// stderr must hold.
struct Refusal {
  const char* what;
  std::string arguments;
  int status;
  const char* said;
};

// What stderr said (one line is expected) and the exit status.
std::pair<std::string, int> run(const std::string& game, const std::string& arguments) {
  // The order of the redirections matters: stderr is first joined to the pipe, then stdout alone
  // is thrown away. The other way round both would be lost. The empty input keeps a game from
  // waiting for keys.
  const std::string command = std::string(GAMES_DIR) + "/" + game + " " + arguments + " 2>&1 >/dev/null </dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::string said;
  char buffer[4096];
  while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) said.append(buffer, n);
  const int status = pclose(pipe);
  // A death by signal is turned into 128 or more, which no row of the table expects, so a crash
  // cannot pass for a refusal.
  return {said, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
}

TEST(ReplayCommandLine, RefusesWhatDoesNotFitInOneLineBelow128) {
  const TempFolder folder("replay-pty");
  const std::string pegsolReplay = folder.string() + "/pegsol.rpl";
  // No pegsol program runs here: the name only goes into the recording, and the body merely polls
  // until the typed key arrives.
  testing_support::recordHeadless(
      pegsolReplay, "pegsol", [](auto& p) { p.type("x"); },
      [](console::Console& c) {
        while (c.pollKey().empty()) {
        }
      });
  const std::vector<std::uint8_t> whole = testing_support::fileBytes(pegsolReplay);
  const auto write = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = folder.string() + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
  };
  const std::string text = write("notes.txt", {'h', 'i', '\n'});
  // The first half of a good recording, which still begins as a replay does.
  const std::string cut =
      write("cut.rpl", {whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2)});
  std::vector<std::uint8_t> flippedBytes = whole;
  // Flipping one bit always changes the byte, whatever its value was.
  flippedBytes[whole.size() / 2] ^= 0x10;
  const std::string flipped = write("flipped.rpl", flippedBytes);
  {
    // Recorded under the right game's name but with 0.9 as its version, so the version is what the
    // refusal has to name.
    const std::string path = folder.string() + "/old.rpl";
    testing_support::recordHeadless(
        path, "mazechase", [](auto& p) { p.type("x"); },
        [](console::Console& c) {
          while (c.pollKey().empty()) {
          }
        },
        "0.9");
  }
  // Status 2 goes with a wrong command line or a recording that cannot be written, 3 with a replay
  // that cannot be read or does not belong to this program.
  const Refusal refusals[] = {
      {"an unknown argument", "--fast", 2,
       "usage: mazechase [--record FILE | {--replay FILE | --replay-top N} [--screens | --cast OUT | --gif OUT]]"},
      {"--screens alone", "--screens", 2, "usage: "},
      {"two exports at once", "--replay " + pegsolReplay + " --screens --gif x.gif", 2, "usage: "},
      {"--record without a file", "--record", 2, "usage: "},
      {"no such file", "--replay " + folder.string() + "/none.rpl --screens", 3, "No such file"},
      {"not a replay", "--replay " + text + " --screens", 3, "it is not a replay"},
      {"cut", "--replay " + cut + " --screens", 3, "it is cut short"},
      {"flipped", "--replay " + flipped + " --screens", 3, "damaged"},
      {"another game's", "--replay " + pegsolReplay + " --screens", 3, "it is a replay of pegsol, not of mazechase"},
      {"another version's", "--replay " + folder.string() + "/old.rpl --screens", 3, "recorded by version 0.9"},
      {"an unwritable recording", "--record " + folder.string() + "/no/such/folder.rpl", 2, "cannot write"},
  };
  for (const Refusal& r : refusals) {
    const auto [said, status] = run("mazechase", r.arguments);
    EXPECT_EQ(status, r.status) << r.what;
    EXPECT_NE(said.find(r.said), std::string::npos) << r.what << ": " << said;
    // Exactly one newline: the reason fits in one line and nothing else is printed to stderr.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << r.what << ": " << said;
  }
}

// mazechase's replay reads the score table as it was when recorded, and
// neither reads nor writes the hiscore.mc of the folder it is replayed in.
TEST(ReplayOnTerminal, MazechaseReplayKeepsToTheRecordedScoreTable) {
  const TempFolder folder("replay-pty");
  // The table is built by hand: the name takes the 20 bytes from offset 2 and the score, a 4-byte
  // float, follows at 22. Only 20 of the array's 21 bytes are copied, which leaves out the closing
  // zero.
  std::vector<std::uint8_t> table(320, 0);
  const char name[] = "ADA LOVELACE        ";
  std::copy(name, name + 20, table.begin() + 2);
  const float score = 4321;
  std::memcpy(table.data() + 22, &score, 4);
  const std::string scoreFile = folder.string() + "/hiscore.mc";
  const auto writeFile = [](const std::string& path, const std::vector<std::uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  };
  // The table has to be on disk before the next line starts the game that reads it.
  writeFile(scoreFile, table);
  RecordedGame game("mazechase", folder.string());
  ASSERT_TRUE(game.waitFor("How many GHOSTS"));
  ASSERT_TRUE(game.waitFor("ADA LOVELACE"));
  game.send("1\r");
  game.watch(0.4);
  game.send(game.terminal().key(VTERM_KEY_ESCAPE, 0));
  game.end();
  // The real table now holds something else, and the replay runs in a folder with no table. Only
  // the recording can still supply the name that was on the screen.
  const std::vector<std::uint8_t> other(320, 'x');
  writeFile(scoreFile, other);
  const TempFolder elsewhere("replay-pty");
  const Replayed replayed = replayScreens("mazechase", game.replay(), elsewhere.string());
  expectReplayShowsWhatTheTerminalShowed(game, replayed, {"1", "Enter", "Esc"});
  EXPECT_EQ(testing_support::fileBytes(scoreFile), other) << "the real table is left alone";
  EXPECT_FALSE(std::filesystem::exists(elsewhere.string() + "/hiscore.mc")) << "no table where it was replayed";
}

// The terminal closed under a recorded game (its window shut): the program
// ends as a hang-up does, and the recording is still written to its end.
TEST(ReplayOnTerminal, AClosedTerminalStillWritesTheRecordingToItsEnd) {
  const TempFolder folder("replay-pty");
  const std::string file = folder.string() + "/closed.rpl";
  // The terminal is opened by hand because the test must hold its master end and close it while
  // the game runs.
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  // The size is set before the fork, so the game finds 25 rows of 80 columns when it starts.
  const winsize size{25, 80, 0, 0};
  ioctl(slave, TIOCSWINSZ, &size);
  const pid_t pid = fork();
  if (pid == 0) {
    // The child must not keep a copy of the master: the terminal hangs up only when the last one
    // is closed.
    close(master);
    // Only a session leader without a controlling terminal can take one, so setsid comes before
    // TIOCSCTTY.
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    for (int fd = 0; fd < 3; ++fd) dup2(slave, fd);
    // If the slave already is one of the three standard descriptors, closing it would take that
    // one away from the game.
    if (slave > 2) close(slave);
    if (chdir(folder.string().c_str()) != 0) _exit(120);
    setenv("TERM", "xterm-256color", 1);
    // The game runs under a session leader, as under a shell: the terminal's
    // going is seen by the game itself, not told by a signal to the leader.
    const pid_t game = fork();
    if (game == 0) {
      const std::string program = std::string(GAMES_DIR) + "/mazechase";
      execl(program.c_str(), "mazechase", "--record", file.c_str(), static_cast<char*>(nullptr));
      _exit(121);
    }
    // The leader has to outlive the hang-up to report how the game ended. This comes after the
    // fork because an ignored signal stays ignored through exec, and the game would then not be
    // ended by it.
    signal(SIGHUP, SIG_IGN);
    int gameStatus = 0;
    waitpid(game, &gameStatus, 0);
    // Passes the game's death on as a shell would, 128 + 1 = 129 for SIGHUP; 122 means the game
    // exited in some other way.
    _exit(WIFSIGNALED(gameStatus) ? 128 + WTERMSIG(gameStatus) : 122);
  }
  close(slave);
  std::string shown;
  // Reads until the text appears, the time is up or the terminal gives no more. With a null text
  // only the time and the terminal's end count.
  const auto readFor = [&](double seconds, const char* until) {
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < end && (until == nullptr || shown.find(until) == std::string::npos)) {
      pollfd p{master, POLLIN, 0};
      // Waiting at most 50 ms at a time lets the loop look at its deadline even when the game
      // prints nothing.
      if (poll(&p, 1, 50) <= 0) continue;
      char buffer[4096];
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      shown.append(buffer, static_cast<std::size_t>(n));
    }
  };
  readFor(20, "GHOSTS");
  ASSERT_NE(shown.find("GHOSTS"), std::string::npos);
  ASSERT_EQ(write(master, "1\r", 2), 2);
  readFor(0.6, nullptr);
  // This is the closing of the window: the last master goes, and with it the terminal.
  close(master);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGHUP) << "ended by a hang-up: " << status;
  const Replayed replayed = replayScreens("mazechase", file);
  EXPECT_EQ(replayed.status, 0);
  ASSERT_FALSE(replayed.blocks.empty());
  // The recording ends with the same 129 that the leader passed on.
  EXPECT_EQ(replayed.blocks.back().heading, "--- end: exit status 129 ---");
}

}  // namespace
