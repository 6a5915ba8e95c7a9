// The server's command line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "server/checker.hpp"

namespace games_server {

struct ServerOptions {
  std::filesystem::path data;  // the SQLite store's folder
  std::string database;        // a database's address instead (not in this version)
  std::string address = "127.0.0.1";
  unsigned short port = 8080;
  std::filesystem::path programs;  // the folder of the four games' programs
  std::filesystem::path site;      // static files served beside the API, if any
  std::size_t maxReplay = 2 << 20;
  unsigned gamesPerMinute = 30;
  unsigned checkers = 0;  // 0: one for each core
  std::size_t queue = 0;  // 0: four for each checker
  CheckLimits limits;
};

// The options, or nothing with the reason said on stderr (status in status).
std::optional<ServerOptions> parseOptions(int argc, char** argv, int& status);

}  // namespace games_server
