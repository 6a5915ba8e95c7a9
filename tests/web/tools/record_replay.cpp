// Writes a replay of roulette recorded on the headless platform, its keys at
// irregular moments, for the browser tests to play in a page: the replay of a
// game recorded in one edition, played in another.
#include <fcntl.h>

#include <cstdio>
#include <memory>

#include "console/console.hpp"
#include "platform/headless/headless_platform.hpp"
#include "replay/recorder.hpp"
#include "replay/replay_runs.hpp"
#include "roulette/roulette_game.hpp"

int main(int argc, char** argv) {
  using namespace console::platform;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT\n", argv[0]);
    return 2;
  }
  const int fd = ::open(argv[1], O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    std::perror(argv[1]);
    return 2;
  }
  auto owned = std::make_unique<HeadlessPlatform>();
  HeadlessPlatform& machine = *owned;
  // A wrong number of players first, then none, which ends the game.
  machine.after(seconds(1.3)).type("7").after(seconds(0.45)).type("\r").after(seconds(2.2)).type("0");
  machine.after(seconds(0.6)).type("\r");
  auto recorder = std::make_unique<replay::Recorder>(
      machine, fd, replay::ReplayHeader{"roulette", replay::programVersion(), "headless"});
  console::Console con(std::make_unique<replay::ReplayPlatform>(std::move(owned), std::move(recorder), true, false));
  return con.run(roulette::runRoulette);
}
