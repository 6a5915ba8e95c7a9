// The embedded store: one SQLite file in the data folder, in WAL mode, its
// schema brought up to date by numbered migrations when it opens.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

#include "server/game_store.hpp"
#include "server/sqlite_database.hpp"

namespace games_server {

class SqliteStore : public GameStore {
 public:
  // Makes the folder and the database when they are not there yet.
  explicit SqliteStore(const std::filesystem::path& folder);
  std::optional<StoredGame> find(const std::string& id, bool withReplay) override;
  bool add(const CheckedGame& game) override;
  std::vector<StoredGame> latest(std::size_t count) override;
  std::vector<TablePlace> mazechaseTable() override;
  void check() override;
  // The schema version the database is at.
  int schemaVersion();

 private:
  void migrate();
  std::vector<TableEntry> entriesOf(const std::string& id);
  std::mutex mutex_;
  std::unique_ptr<Database> db_;
};

}  // namespace games_server
