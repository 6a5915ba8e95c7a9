// HTTP over Boost.Beast: a listener, a session for each connection (its
// requests one after another), one log line a request on stderr, and the
// stop on SIGTERM or SIGINT: no new connections, the requests under way
// answered, then the end, within 10 s.
#pragma once

#include <boost/asio/io_context.hpp>

#include <string>

#include "server/game_api.hpp"
#include "server/server_options.hpp"

namespace games_server {

// Serves until it is told to stop; throws when it cannot listen.
void serve(const ServerOptions& options, GameApi& api, unsigned threads);

}  // namespace games_server
