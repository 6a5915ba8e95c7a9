/*
 * Turns a stored game and the world table into the JSON the API answers with; both build their
 * entries with one helper, so an entry has the same fields in either.
 */
#include "server/game_json.hpp"

#include "server/score_table.hpp"

namespace games_server {

namespace {

nlohmann::json entryJson(const TableEntry& e) {
  return {{"name", glyphText(e.name)}, {"score", e.score}, {"screens", e.screens}, {"ghosts", e.ghosts}};
}

}  // namespace

nlohmann::json gameJson(const StoredGame& g) {
  nlohmann::json entries = nlohmann::json::array();
  for (const TableEntry& e : g.game.entries) entries.push_back(entryJson(e));
  // The replay is given as a path, not as bytes. Microseconds become seconds with a fraction:
  // 1500000 gives 1.5.
  return {{"id", g.game.id},
          {"address", "/games/" + g.game.id},
          {"replay", "/api/games/" + g.game.id + "/replay"},
          {"game", g.game.program},
          {"edition", g.game.edition},
          {"version", g.game.version},
          {"seconds", static_cast<double>(g.game.durationMicros) / 1e6},
          {"exitStatus", g.game.exitStatus},
          {"takenAt", g.takenAt},
          {"lastScreen", g.game.lastScreen},
          {"entries", entries}};
}

nlohmann::json tableJson(const std::vector<TablePlace>& table) {
  nlohmann::json entries = nlohmann::json::array();
  for (std::size_t i = 0; i < table.size(); ++i) {
    nlohmann::json e = entryJson(table[i].entry);
    // Places count from 1 and come from the order alone, so the table must be handed over best
    // first.
    e["place"] = i + 1;
    e["game"] = "/games/" + table[i].gameId;
    entries.push_back(std::move(e));
  }
  return {{"game", "mazechase"}, {"entries", entries}};
}

}  // namespace games_server
