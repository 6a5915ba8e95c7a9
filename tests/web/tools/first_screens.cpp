// Writes each game's first screen as the native console shows it, for the
// browser tests to compare the web pages with (and the roulette table, on the
// graphics surface, as roulette-table): GAME.txt (the 25 rows as
// text) and GAME.on.rgba / GAME.off.rgba (the window's 640 x 200 picture in
// either blink phase, 8-bit red, green, blue, alpha, row by row).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "capquiz/capquiz.hpp"
#include "console/console.hpp"
#include "console_state.hpp"
#include "mazechase/game_flow.hpp"
#include "pegsol/pegsol.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/picture_painter.hpp"
#include "platform/web/screen_text.hpp"
#include "roulette/roulette_game.hpp"

namespace {

using console::platform::DisplayFrame;

// Stops the run there, past the console's own ending.
struct FirstWait : console::platform::RunStopped {};

void writePicture(const DisplayFrame& frame, bool blinkOn, const std::filesystem::path& file) {
  std::string bytes;
  for (const std::uint32_t argb : console::platform::composePicture(frame, blinkOn)) {
    bytes += static_cast<char>(argb >> 16);
    bytes += static_cast<char>(argb >> 8);
    bytes += static_cast<char>(argb);
    bytes += static_cast<char>(0xFF);
  }
  std::ofstream(file, std::ios::binary) << bytes;
}

void writeFirstScreen(const std::string& name, const std::function<void(console::Console&)>& program,
                      const std::filesystem::path& folder, std::string_view keys = "") {
  auto owned = std::make_unique<console::platform::HeadlessPlatform>();
  auto& platform = *owned;
  platform.type(keys);
  console::Console con(std::move(owned));
  // The screen that stands when the game has waited for the player a while
  // (some games pause before they draw).
  const console::platform::Micros start = platform.now();
  platform.whenOutOfKeys([&] {
    if (platform.now() - start < console::platform::seconds(10)) return;
    // The frame as the console hands it to a backend (the headless one keeps no pixels).
    const console::ConsoleState& state = console::consoleState(con);
    DisplayFrame frame = platform.lastFrame();
    frame.cells = state.screen.cells.data();
    frame.pixels = state.graphics.pixels.data();
    frame.cellText = state.graphics.cellText.data();
    std::string text;
    for (const std::string& row : console::platform::web::screenRows(frame)) text += row + "\n";
    std::ofstream(folder / (name + ".txt"), std::ios::binary) << text;
    writePicture(frame, true, folder / (name + ".on.rgba"));
    writePicture(frame, false, folder / (name + ".off.rgba"));
    throw FirstWait{};
  });
  try {
    con.run(program);
  } catch (const FirstWait&) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  // The maze game reads its score file from the current directory.
  std::filesystem::current_path(folder);
  writeFirstScreen("roulette", roulette::runRoulette, folder);
  writeFirstScreen("mazechase", mazechase::runMazeGame, folder);
  writeFirstScreen("capquiz", capquiz::runCapquiz, folder);
  writeFirstScreen("pegsol", pegsol::runPegsol, folder);
  // The roulette table on the graphics surface, after two players have bought their chips.
  writeFirstScreen("roulette-table", roulette::runRoulette, folder, "2\r100\r200\r");
  return 0;
}
