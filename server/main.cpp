// pc-games-server --data DIR --listen ADDRESS:PORT: takes replays of the four
// games, checks each by playing it through, and keeps the ones that check.
#include <signal.h>

#include <cstdio>
#include <exception>
#include <memory>

#include "server/checker_pool.hpp"
#include "server/game_api.hpp"
#include "server/http_server.hpp"
#include "server/server_options.hpp"
#include "server/sqlite_store.hpp"

int main(int argc, char** argv) {
  using namespace games_server;
  int status = 0;
  const auto options = parseOptions(argc, argv, status);
  if (!options) return status;
  // A client gone mid-answer is an error of that write, not the end of the server.
  ::signal(SIGPIPE, SIG_IGN);
  try {
    SqliteStore store(options->data);
    auto pool = std::make_unique<CheckerPool>(options->checkers, options->queue);
    GameApi api(*options, store, *pool);
    serve(*options, api, 4);
    // The checks still under way end before what they use does.
    pool.reset();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pc-games-server: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr, "pc-games-server: stopped\n");
  return 0;
}
