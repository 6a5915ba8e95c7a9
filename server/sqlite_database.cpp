/*
 * Wraps SQLite's C handles so that destructors free them and failures arrive as exceptions. A
 * statement is bound, stepped while it has rows, read by column, and reset before it is used
 * again. Statements and transactions refer to their Database and must end before it: sqlite3_close
 * does not close a connection that has unfinalized statements.
 */
#include "server/sqlite_database.hpp"

namespace games_server {

Database::Database(const std::string& path) {
  const int code =
      sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  // SQLite may hand out a handle even when opening fails. A constructor that throws gets no
  // destructor call, so it is closed here, after its message has been copied.
  if (code != SQLITE_OK) {
    const std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError("cannot open " + path + ": " + why, false);
  }
  // Wait up to 5 s for another connection's lock before failing as busy.
  sqlite3_busy_timeout(db_, 5000);
}

Database::~Database() { sqlite3_close(db_); }

void Database::check(int code, const char* what) {
  if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) return;
  // The low byte is the primary code, also of an extended one: 266, a failed read, gives 10, the
  // general I/O error.
  const int primary = code & 0xFF;
  throw StoreError(std::string(what) + ": " + sqlite3_errmsg(db_), primary == SQLITE_FULL);
}

void Database::execute(const char* sql) {
  char* message = nullptr;
  const int code = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  if (code != SQLITE_OK) {
    // The message is SQLite's allocation: copied first, then freed, before the throw.
    const std::string why = message ? message : sqlite3_errstr(code);
    sqlite3_free(message);
    throw StoreError(std::string(sql).substr(0, 60) + ": " + why, (code & 0xFF) == SQLITE_FULL);
  }
}

Statement::Statement(Database& db, const char* sql) : db_(db) {
  db_.check(sqlite3_prepare_v2(db_.handle(), sql, -1, &statement_, nullptr), "prepare");
}

Statement::~Statement() { sqlite3_finalize(statement_); }

// Parameters count from 1, while the columns read after a step count from 0.
Statement& Statement::bind(int index, std::int64_t value) {
  db_.check(sqlite3_bind_int64(statement_, index, value), "bind");
  return *this;
}

Statement& Statement::bind(int index, double value) {
  db_.check(sqlite3_bind_double(statement_, index, value), "bind");
  return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text at once, so the view need not outlive the call.
  db_.check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT), "bind");
  return *this;
}

Statement& Statement::bindBlob(int index, std::span<const std::uint8_t> bytes) {
  // A blob of no bytes is still a blob, not NULL.
  static const std::uint8_t none = 0;
  db_.check(sqlite3_bind_blob(statement_, index, bytes.empty() ? &none : bytes.data(), static_cast<int>(bytes.size()),
                              SQLITE_TRANSIENT),
            "bind");
  return *this;
}

bool Statement::step() {
  const int code = sqlite3_step(statement_);
  db_.check(code, "step");
  return code == SQLITE_ROW;
}

void Statement::reset() {
  // sqlite3_reset repeats the error of the last step, which step has thrown already, so its result
  // is not checked. Bindings outlast a reset and are cleared separately.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(statement_, column); }
double Statement::real(int column) const { return sqlite3_column_double(statement_, column); }

std::string Statement::text(int column) const {
  // The text is fetched before its length, because fetching may convert the value and change the
  // length. NULL becomes an empty string.
  const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))) : std::string();
}

std::vector<std::uint8_t> Statement::blob(int column) const {
  const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
  const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement_, column));
  return data ? std::vector<std::uint8_t>(data, data + size) : std::vector<std::uint8_t>();
}

// IMMEDIATE takes the write lock now, so waiting for another writer happens here and not midway
// through the changes.
Transaction::Transaction(Database& db) : db_(db) { db_.execute("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
  // Not through execute, which could throw from a destructor.
  if (!done_) sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
  db_.execute("COMMIT");
  // Set only after COMMIT succeeded: if that throws, the destructor still rolls back.
  done_ = true;
}

}  // namespace games_server
