#include "server/sqlite_store.hpp"

#include <ctime>
#include <iterator>

#include "server/score_table.hpp"

namespace games_server {

namespace {

// Each migration brings the schema from the version before it to its own
// number; schema_migrations says which have been applied. Append, never edit.
const char* const migrations[] = {
    // 1: the games, mazechase's entries, and its world table as the game orders it.
    "CREATE TABLE games ("
    "  id TEXT PRIMARY KEY, taken INTEGER NOT NULL, program TEXT NOT NULL, edition TEXT NOT NULL,"
    "  version TEXT NOT NULL, duration_us INTEGER NOT NULL, exit_status INTEGER NOT NULL,"
    "  last_screen TEXT NOT NULL, replay BLOB NOT NULL);"
    "CREATE INDEX games_by_taken ON games(taken);"
    "CREATE TABLE mazechase_entries ("
    "  entry INTEGER PRIMARY KEY, game_id TEXT NOT NULL REFERENCES games(id), name BLOB NOT NULL,"
    "  score REAL NOT NULL, screens INTEGER NOT NULL, ghosts INTEGER NOT NULL);"
    "CREATE INDEX entries_by_game ON mazechase_entries(game_id);"
    "CREATE TABLE mazechase_table (place INTEGER PRIMARY KEY, entry INTEGER NOT NULL REFERENCES "
    "mazechase_entries(entry));",
};

// The span points into s and copies nothing, so s must stay alive and unchanged while the span is
// in use.
std::span<const std::uint8_t> bytesOf(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace

SqliteStore::SqliteStore(const std::filesystem::path& folder) {
  // The error_code form does not throw for a file system error, so the failure can be reported as
  // a StoreError. A folder that is already there is no error.
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  if (made) throw StoreError("cannot make " + folder.string() + ": " + made.message(), false);
  db_ = std::make_unique<Database>((folder / "games.sqlite").string());
  db_->execute("PRAGMA journal_mode=WAL");
  // A game answered as stored is on the disk.
  db_->execute("PRAGMA synchronous=FULL");
  // SQLite holds this setting per connection and ignores a change inside a transaction, so it is
  // set at every opening and before migrate() starts one.
  db_->execute("PRAGMA foreign_keys=ON");
  migrate();
}

void SqliteStore::migrate() {
  db_->execute("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied INTEGER NOT NULL)");
  const int known = static_cast<int>(std::size(migrations));
  const int at = schemaVersion();
  // A schema above the last known number is refused before any migration runs.
  if (at > known) {
    throw StoreError("the database's schema is version " + std::to_string(at) + ", newer than this server's " +
                         std::to_string(known),
                     false);
  }
  // Versions count from 1 and the array from 0. A new database is at 0, so version 1 runs
  // migrations[0]; a database already at the last version skips the loop.
  for (int version = at + 1; version <= known; ++version) {
    // The schema change and the row that records it commit together, so the recorded version
    // cannot run ahead of the tables. One migration may hold several SQL statements, and execute
    // has to run them all.
    Transaction t(*db_);
    db_->execute(migrations[version - 1]);
    Statement(*db_, "INSERT INTO schema_migrations (version, applied) VALUES (?, ?)")
        .bind(1, std::int64_t{version})
        .bind(2, static_cast<std::int64_t>(std::time(nullptr)))
        .step();
    t.commit();
  }
}

int SqliteStore::schemaVersion() {
  // MAX over no rows is NULL, which COALESCE turns into 0. An aggregate without GROUP BY gives
  // exactly one row, so there is always one to read.
  Statement s(*db_, "SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
  s.step();
  return static_cast<int>(s.integer(0));
}

// Takes no lock: find and latest call it with mutex_ held, and locking a std::mutex twice on one
// thread is undefined.
std::vector<TableEntry> SqliteStore::entriesOf(const std::string& id) {
  std::vector<TableEntry> entries;
  Statement s(*db_, "SELECT name, score, screens, ghosts FROM mazechase_entries WHERE game_id = ? ORDER BY entry");
  s.bind(1, id);
  while (s.step()) {
    const auto name = s.blob(0);
    // Scores are stored as REAL, a double, which holds every float exactly, so narrowing gives
    // back the value that add bound.
    entries.push_back({std::string(name.begin(), name.end()), static_cast<float>(s.real(1)),
                       static_cast<int>(s.integer(2)), static_cast<int>(s.integer(3))});
  }
  return entries;
}

namespace {

// gameFrom reads these columns by position, 0 to 7, and find adds the replay as column 8. A column
// added or moved here must be changed in both places.
constexpr const char* gameColumns = "id, program, edition, version, duration_us, exit_status, last_screen, taken";

StoredGame gameFrom(const Statement& s) {
  StoredGame g;
  g.game.id = s.text(0);
  g.game.program = s.text(1);
  g.game.edition = s.text(2);
  g.game.version = s.text(3);
  g.game.durationMicros = s.integer(4);
  g.game.exitStatus = static_cast<int>(s.integer(5));
  g.game.lastScreen = s.text(6);
  g.takenAt = s.integer(7);
  return g;
}

}  // namespace

std::optional<StoredGame> SqliteStore::find(const std::string& id, bool withReplay) {
  const std::lock_guard lock(mutex_);
  const std::string sql = std::string("SELECT ") + gameColumns + ", replay FROM games WHERE id = ?";
  Statement s(*db_, sql.c_str());
  s.bind(1, id);
  if (!s.step()) return std::nullopt;
  StoredGame g = gameFrom(s);
  if (withReplay) g.game.replay = s.blob(8);
  g.game.entries = entriesOf(id);
  return g;
}

// Returns false and writes nothing when the id is already stored, so the first copy of a game
// stands.
bool SqliteStore::add(const CheckedGame& game) {
  const std::lock_guard lock(mutex_);
  Transaction t(*db_);
  {
    Statement there(*db_, "SELECT 1 FROM games WHERE id = ?");
    there.bind(1, game.id);
    if (there.step()) return false;
  }
  Statement(*db_,
            "INSERT INTO games (id, taken, program, edition, version, duration_us, exit_status, last_screen, replay)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bind(1, game.id)
      .bind(2, static_cast<std::int64_t>(std::time(nullptr)))
      .bind(3, game.program)
      .bind(4, game.edition)
      .bind(5, game.version)
      .bind(6, game.durationMicros)
      .bind(7, std::int64_t{game.exitStatus})
      .bind(8, game.lastScreen)
      .bindBlob(9, game.replay)
      .step();
  // A game without entries cannot change the ranking, so the table is neither read nor rewritten.
  if (!game.entries.empty()) {
    std::vector<TablePlace> table;
    std::vector<std::int64_t> numbers;
    {
      Statement s(*db_,
                  "SELECT e.entry, e.name, e.score, e.screens, e.ghosts, e.game_id FROM mazechase_table t"
                  " JOIN mazechase_entries e ON e.entry = t.entry ORDER BY t.place");
      while (s.step()) {
        const auto name = s.blob(1);
        table.push_back({{std::string(name.begin(), name.end()), static_cast<float>(s.real(2)),
                          static_cast<int>(s.integer(3)), static_cast<int>(s.integer(4))},
                         std::to_string(s.integer(0))});
      }
    }
    Statement insert(*db_,
                     "INSERT INTO mazechase_entries (game_id, name, score, screens, ghosts) VALUES (?, ?, ?, ?, ?)");
    // Entries go in one by one, in the game's order, so a later one is placed in a table that
    // already holds the earlier ones. The row id must be read before the next insert on this
    // connection, because the inserts into mazechase_table change it too.
    for (const TableEntry& e : game.entries) {
      insert.bind(1, game.id).bindBlob(2, bytesOf(e.name)).bind(3, static_cast<double>(e.score));
      insert.bind(4, std::int64_t{e.screens}).bind(5, std::int64_t{e.ghosts}).step();
      insert.reset();
      // The place's gameId holds the entry's number while the table is sorted.
      enterAsTheGameDoes(table, {e, std::to_string(sqlite3_last_insert_rowid(db_->handle()))}, tablePlaces);
    }
    // A new entry can shift the places below it, so the table is written afresh. The old rows go
    // first because place is the primary key. Entries that lose their place remain in
    // mazechase_entries.
    db_->execute("DELETE FROM mazechase_table");
    Statement place(*db_, "INSERT INTO mazechase_table (place, entry) VALUES (?, ?)");
    for (std::size_t i = 0; i < table.size(); ++i) {
      place.bind(1, static_cast<std::int64_t>(i + 1)).bind(2, static_cast<std::int64_t>(std::stoll(table[i].gameId)));
      place.step();
      place.reset();
    }
  }
  t.commit();
  return true;
}

std::vector<StoredGame> SqliteStore::latest(std::size_t count) {
  const std::lock_guard lock(mutex_);
  // taken counts whole seconds, so games stored within the same second are put in order by rowid,
  // the later insert first.
  const std::string sql = std::string("SELECT ") + gameColumns + " FROM games ORDER BY taken DESC, rowid DESC LIMIT ?";
  Statement s(*db_, sql.c_str());
  s.bind(1, static_cast<std::int64_t>(count));
  std::vector<StoredGame> games;
  while (s.step()) games.push_back(gameFrom(s));
  // Entries are fetched once the list is complete. The replay is not among the selected columns.
  for (StoredGame& g : games) g.game.entries = entriesOf(g.game.id);
  return games;
}

// Here gameId is the real game id, unlike in add, where it carries an entry number.
std::vector<TablePlace> SqliteStore::mazechaseTable() {
  const std::lock_guard lock(mutex_);
  Statement s(*db_,
              "SELECT e.name, e.score, e.screens, e.ghosts, e.game_id FROM mazechase_table t"
              " JOIN mazechase_entries e ON e.entry = t.entry ORDER BY t.place");
  std::vector<TablePlace> table;
  while (s.step()) {
    const auto name = s.blob(0);
    table.push_back({{std::string(name.begin(), name.end()), static_cast<float>(s.real(1)),
                      static_cast<int>(s.integer(2)), static_cast<int>(s.integer(3))},
                     s.text(4)});
  }
  return table;
}

void SqliteStore::check() {
  const std::lock_guard lock(mutex_);
  Statement s(*db_, "SELECT 1");
  s.step();
}

}  // namespace games_server
