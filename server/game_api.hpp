// The API's answers, apart from HTTP's framing: taking a game (checked in the
// pool, answered when its check and its storing are done), the games, the
// world table, health, and the static site.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "server/checker_pool.hpp"
#include "server/game_store.hpp"
#include "server/rate_limit.hpp"
#include "server/server_options.hpp"

namespace games_server {

struct Answer {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

using Respond = std::function<void(Answer)>;

class GameApi {
 public:
  GameApi(const ServerOptions& options, GameStore& store, CheckerPool& pool);
  // Whether a game may be sent now from the address: nothing, or the 429 to answer.
  std::optional<Answer> admit(const std::string& address);
  // Answers the request, at once or later from a checker's thread.
  void handle(const std::string& method, const std::string& target, std::string body, const Respond& respond);

 private:
  void takeGame(std::string body, const Respond& respond);
  Answer get(const std::string& path);
  const ServerOptions& options_;
  GameStore& store_;
  CheckerPool& pool_;
  RateLimit rate_;
};

// An answer whose body is {"error": reason}.
Answer errorAnswer(int status, const std::string& reason);

}  // namespace games_server
