// The games and the table as JSON; names as the text of their glyphs.
#pragma once

#include <nlohmann/json.hpp>

#include <vector>

#include "server/game_store.hpp"

namespace games_server {

nlohmann::json gameJson(const StoredGame& game);
nlohmann::json tableJson(const std::vector<TablePlace>& table);

}  // namespace games_server
