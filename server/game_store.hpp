// What the server keeps: the checked games and the entries mazechase wrote
// into its table, behind an interface that a database other than SQLite can
// take (the schema and its migrations are each store's own).
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace games_server {

// A store that cannot do what was asked; full when its disk is.
class StoreError : public std::runtime_error {
 public:
  StoreError(const std::string& what, bool full) : std::runtime_error(what), full_(full) {}
  bool full() const { return full_; }

 private:
  bool full_;
};

// One entry of mazechase's table, as its score file holds it.
struct TableEntry {
  std::string name;  // 20 bytes of code page 437, blank-padded
  float score = 0.0f;
  int screens = 0;
  int ghosts = 0;
  bool operator==(const TableEntry&) const = default;
};

struct CheckedGame {
  std::string id;  // the SHA-256 of the replay's bytes, in hexadecimal
  std::string program, edition, version;
  std::int64_t durationMicros = 0;
  int exitStatus = 0;
  std::string lastScreen;  // 25 rows of text, each ended by a line break
  std::vector<std::uint8_t> replay;
  std::vector<TableEntry> entries;  // mazechase's, new to its table in this game
};

struct StoredGame {
  CheckedGame game;          // without the replay's bytes, unless asked for
  std::int64_t takenAt = 0;  // Unix seconds
};

struct TablePlace {
  TableEntry entry;
  std::string gameId;
};

// The world table's length.
inline constexpr std::size_t tablePlaces = 100;

class GameStore {
 public:
  virtual ~GameStore() = default;
  virtual std::optional<StoredGame> find(const std::string& id, bool withReplay) = 0;
  // Stores the game and its table entries in one transaction; false when a
  // game of that id is there already (nothing is changed then).
  virtual bool add(const CheckedGame& game) = 0;
  // The latest games taken, newest first, without their replays.
  virtual std::vector<StoredGame> latest(std::size_t count) = 0;
  // mazechase's table, best first.
  virtual std::vector<TablePlace> mazechaseTable() = 0;
  // Throws when the store cannot answer.
  virtual void check() = 0;
};

}  // namespace games_server
