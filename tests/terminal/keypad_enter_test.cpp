// Keypad Enter accepts the games' entries in terminals that send it as a line
// feed unless the keypad is in application mode (tmux, GNU screen) and in
// alacritty, which sends a line feed either way: the keypad is in application
// mode from the program's start, whatever a game does with Num Lock.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "console/console.hpp"
#include "mazechase/game_flow.hpp"
#include "platform/terminal/terminal_platform.hpp"
#include "roulette/roulette_game.hpp"
#include "support/pty_child.hpp"
#include "support/temp_folder.hpp"

namespace {

using console::Console;
using namespace console::platform::terminal;
using terminal_testing::PtyChild;

bool applicationKeypad(const std::string& output) {
  const std::size_t on = output.rfind("\x1b=");
  const std::size_t off = output.rfind("\x1b>");
  return on != std::string::npos && (off == std::string::npos || off < on);
}

// Keypad Enter as the terminal sends it in the keypad mode the program has asked for.
std::string keypadEnter(const std::string& term, const std::string& output) {
  if (term.starts_with("alacritty")) return "\n";
  return applicationKeypad(output) ? "\x1bOM" : "\n";  // tmux, as tmux 3.3 sends it
}

struct Game {
  const char* name;
  const char* entry;   // the first entry's prompt
  const char* answer;  // typed before keypad Enter
  const char* next;    // shown once the entry is accepted
};

struct Case {
  const char* term;
  Game game;
};

class KeypadEnter : public testing::TestWithParam<Case> {};

TEST_P(KeypadEnter, AcceptsTheFirstEntry) {
  const Case c = GetParam();
  const testing_support::TempFolder folder("keypad-enter-" + std::string(c.game.name));
  const std::filesystem::path scores = folder.path();
  const std::string game = c.game.name;
  PtyChild child([&] {
    ::setenv("TERM", c.term, 1);
    Console con(std::make_unique<TerminalPlatform>(0, 1, TerminalOptions::fromEnvironment()));
    if (game == "roulette") return con.run(roulette::runRoulette);
    return con.run([&](Console& console) { mazechase::runMazeGameAt(console, scores); });
  });
  ASSERT_TRUE(child.waitFor(c.game.entry));
  child.send(c.game.answer);
  child.send(keypadEnter(c.term, child.output()));
  EXPECT_TRUE(child.waitFor(c.game.next)) << c.term << " " << game;
}

const Game roulette{"roulette", "NUMBER OF PLAYERS (max. 4)?", "1", "HOW MANY CHIPS"};
const Game mazechase{"mazechase", "How many GHOSTS (1 to 4)?", "2", "Press ESCape"};

INSTANTIATE_TEST_SUITE_P(Terminals, KeypadEnter,
                         testing::Values(Case{"tmux-256color", roulette}, Case{"tmux-256color", mazechase},
                                         Case{"alacritty", roulette}, Case{"alacritty", mazechase},
                                         Case{"screen-256color", roulette}, Case{"xterm-256color", mazechase}),
                         [](const auto& test) {
                           std::string name = std::string(test.param.term) + "_" + test.param.game.name;
                           for (char& ch : name) {
                             if (ch == '-') ch = '_';
                           }
                           return name;
                         });

}  // namespace
