// SQLite backend of the prefs store. Opening runs in fixed steps, each of which can only fail in
// one of three ways: the file is in use (busy), it is corrupt (kept aside, then a fresh file), or
// it cannot be used at all (memory only). Nothing is logged until the outcome is known, so each
// outcome is one log line.
#include "platform/prefs/sqlite_store.h"

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/log/log.h"

namespace engine::prefs {
namespace {

namespace fs = std::filesystem;

enum class Outcome { Ok, Busy, Corrupt, Unusable };

Outcome Classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Outcome::Busy;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return Outcome::Corrupt;
    default: return Outcome::Unusable;
  }
}

struct Statement {
  sqlite3_stmt* handle = nullptr;
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(handle); }
};

struct Connection {
  sqlite3* db = nullptr;
  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { sqlite3_close(db); }
  sqlite3* Release() { return std::exchange(db, nullptr); }
};

struct Attempt {
  Outcome outcome = Outcome::Ok;
  std::string reason;
  sqlite3* db = nullptr;
  std::vector<std::pair<std::string, Value>> pairs;
  std::vector<std::string> ignored;  // one note per key whose value was skipped
};

// The log takes one line per event; integrity reports span several.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Reads one saved value, or explains why it is skipped.
bool ReadValue(sqlite3_stmt* row, int column, Value& out, std::string& why) {
  switch (sqlite3_column_type(row, column)) {
    case SQLITE_INTEGER: {
      sqlite3_int64 v = sqlite3_column_int64(row, column);
      if (v < INT_MIN || v > INT_MAX) {
        why = "an integer out of int range";
        return false;
      }
      out = static_cast<int>(v);
      return true;
    }
    case SQLITE_FLOAT: {
      double v = sqlite3_column_double(row, column);
      if (std::isfinite(v) && (v > FLT_MAX || v < -FLT_MAX)) {
        why = "a real out of float range";
        return false;
      }
      out = static_cast<float>(v);
      return true;
    }
    case SQLITE_TEXT: {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
      out = std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
      return true;
    }
    case SQLITE_BLOB: why = "a BLOB"; return false;
    default: why = "NULL"; return false;
  }
}

// One step of an open or a commit. Fills `attempt` with the failure and returns false.
bool Check(sqlite3* db, int rc, Attempt& attempt, const char* doing) {
  if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
  attempt.outcome = Classify(rc);
  attempt.reason = std::string(doing) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  return false;
}

bool Run(sqlite3* db, const char* sql, Attempt& attempt, std::string* first_column = nullptr) {
  Statement stmt;
  if (!Check(db, sqlite3_prepare_v2(db, sql, -1, &stmt.handle, nullptr), attempt, sql)) return false;
  int rc = sqlite3_step(stmt.handle);
  if (rc == SQLITE_ROW && first_column) {
    const unsigned char* text = sqlite3_column_text(stmt.handle, 0);
    *first_column = text ? reinterpret_cast<const char*>(text) : "";
  }
  return Check(db, rc, attempt, sql);
}

// prefs must have exactly the columns key (the primary key) and value. Other tables in the file
// are left alone; a file with tables but no prefs table is not ours.
bool CheckSchema(sqlite3* db, Attempt& attempt, bool& create) {
  std::string count;
  if (!Run(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs' COLLATE NOCASE", attempt,
           &count))
    return false;
  if (count == "0") {
    if (!Run(db, "SELECT count(*) FROM sqlite_master", attempt, &count)) return false;
    if (count != "0") {
      attempt.outcome = Outcome::Corrupt;
      attempt.reason = "wrong schema: no prefs table";
      return false;
    }
    create = true;
    return true;
  }
  Statement info;
  if (!Check(db, sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &info.handle, nullptr), attempt,
             "reading the schema"))
    return false;
  bool key = false, value = false, other = false;
  int rc;
  while ((rc = sqlite3_step(info.handle)) == SQLITE_ROW) {
    std::string name = reinterpret_cast<const char*>(sqlite3_column_text(info.handle, 1));
    int pk = sqlite3_column_int(info.handle, 5);
    if (name == "key" && pk == 1)
      key = true;
    else if (name == "value" && pk == 0)
      value = true;
    else
      other = true;
  }
  if (!Check(db, rc, attempt, "reading the schema")) return false;
  if (!key || !value || other) {
    attempt.outcome = Outcome::Corrupt;
    attempt.reason = "wrong schema: prefs is not (key PRIMARY KEY, value)";
    return false;
  }
  return true;
}

Attempt TryOpen(const fs::path& file) {
  Attempt attempt;
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  if (error) {
    attempt.outcome = Outcome::Unusable;
    attempt.reason = "cannot create its folder: " + error.message();
    return attempt;
  }
  Connection connection;
  int rc = sqlite3_open_v2(file.c_str(), &connection.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (!Check(connection.db, rc, attempt, "opening")) {
    attempt.outcome = Outcome::Unusable;  // even NOTADB here is about the path, not its content
    return attempt;
  }
  sqlite3* db = connection.db;
  if (sqlite3_db_readonly(db, "main") == 1) {
    attempt.outcome = Outcome::Unusable;
    attempt.reason = "it cannot be opened for writing";
    return attempt;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, SqliteStore::kBusyTimeoutMs);

  // Everything that can tell a corrupt file is read-only, so a file kept aside is kept as found.
  std::string result;
  if (!Run(db, "PRAGMA integrity_check(1)", attempt, &result)) return attempt;
  if (result != "ok") {
    attempt.outcome = Outcome::Corrupt;
    attempt.reason = "integrity check failed: " + OneLine(result);
    return attempt;
  }
  bool create = false;
  if (!CheckSchema(db, attempt, create)) return attempt;
  if (!Run(db, "PRAGMA journal_mode = WAL", attempt) || !Run(db, "PRAGMA synchronous = NORMAL", attempt))
    return attempt;
  // Writing takes the write lock, so a file another process is writing counts as busy here rather
  // than failing at the first commit.
  if (!Run(db, "BEGIN IMMEDIATE", attempt)) return attempt;
  bool ok = !create || Run(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)", attempt);
  if (ok) {
    Statement select;
    ok = Check(db, sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &select.handle, nullptr), attempt,
               "reading");
    while (ok && (rc = sqlite3_step(select.handle)) == SQLITE_ROW) {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(select.handle, 0));
      std::string key(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(select.handle, 0)));
      Value value;
      std::string why;
      if (ReadValue(select.handle, 1, value, why))
        attempt.pairs.emplace_back(std::move(key), std::move(value));
      else
        attempt.ignored.push_back("prefs: ignored key '" + key + "' in " + Quoted(file) + ": its value is " + why);
    }
    ok = ok && Check(db, rc, attempt, "reading");
  }
  if (ok) ok = Run(db, "COMMIT", attempt);
  if (!ok) {
    Attempt ignored;
    Run(db, "ROLLBACK", ignored);
    return attempt;
  }
  attempt.db = connection.Release();
  return attempt;
}

// Moves the file and its journal files to <file>.corrupt-N, N past every earlier copy.
bool KeepAside(const fs::path& file, fs::path& copy, std::string& error) {
  static constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};
  std::error_code ec;
  for (int n = 1;; ++n) {
    copy = file;
    copy += ".corrupt-" + std::to_string(n);
    bool taken = fs::exists(fs::symlink_status(copy, ec));
    for (const char* suffix : kCompanions) taken = taken || fs::exists(fs::symlink_status(copy.string() + suffix, ec));
    if (!taken) break;
  }
  fs::rename(file, copy, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  // The old journal must not be replayed into the fresh file: it goes with the copy.
  for (const char* suffix : kCompanions) {
    fs::path from = file.string() + suffix;
    if (!fs::exists(fs::symlink_status(from, ec))) continue;
    fs::rename(from, copy.string() + suffix, ec);
    if (ec) fs::remove(from, ec);
  }
  return true;
}

bool BindValue(sqlite3_stmt* stmt, int index, const Value& value) {
  switch (TypeOf(value)) {
    case ValueType::Int: return sqlite3_bind_int(stmt, index, std::get<int>(value)) == SQLITE_OK;
    case ValueType::Float: return sqlite3_bind_double(stmt, index, std::get<float>(value)) == SQLITE_OK;
    case ValueType::String: {
      const std::string& s = std::get<std::string>(value);
      return sqlite3_bind_text64(stmt, index, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
    }
  }
  return false;
}

std::string Changed(std::size_t count, bool delete_all) {
  std::string text = std::to_string(count) + (count == 1 ? " change" : " changes");
  if (delete_all) text += " after deleting everything";
  return text;
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& folder) {
  std::unique_ptr<SqliteStore> store(new SqliteStore(folder / kFileName));
  std::string error = store->Attach();
  if (!error.empty())
    log::Warning("prefs: cannot open " + Quoted(store->_file) + ": " + error +
                 "; starting with defaults in memory only, retrying the file at each commit");
  return store;
}

SqliteStore::~SqliteStore() {
  Commit();
  Close();
}

void SqliteStore::Close() {
  sqlite3_close(_db);
  _db = nullptr;
}

std::string SqliteStore::Attach() {
  Attempt attempt = TryOpen(_file);
  if (attempt.outcome == Outcome::Corrupt) {
    std::string why = std::move(attempt.reason);
    fs::path copy;
    std::string error;
    if (!KeepAside(_file, copy, error)) return "it cannot be read (" + why + ") nor moved aside (" + error + ")";
    attempt = TryOpen(_file);
    if (attempt.outcome != Outcome::Ok)
      return "it cannot be read (" + why + "); kept it as " + Quoted(copy) + " but cannot make a fresh file (" +
             attempt.reason + ")";
    log::Warning("prefs: cannot read " + Quoted(_file) + " (" + why + "); kept it as " + Quoted(copy) +
                 " and started with defaults on a fresh file");
  } else if (attempt.outcome == Outcome::Busy) {
    return "it is locked by another process (" + attempt.reason + ")";
  } else if (attempt.outcome != Outcome::Ok) {
    return "it cannot be used (" + attempt.reason + ")";
  }
  _db = attempt.db;
  for (auto& [key, value] : attempt.pairs) LoadSaved(std::move(key), std::move(value));
  for (const std::string& note : attempt.ignored) log::Warning(note);
  return {};
}

bool SqliteStore::WriteChanges(const Changes& changes) {
  auto fail = [&](const std::string& why) {
    log::Warning("prefs: could not save " + Changed(changes.keys.size(), changes.delete_all) + " to " + Quoted(_file) +
                 ": " + why + "; they are kept for the next commit");
    return false;
  };
  if (_db == nullptr) {
    std::string error = Attach();
    if (!error.empty()) return fail(error);
    log::Info("prefs: " + Quoted(_file) + " can be used again");
  }
  int moved = 0;
  if (sqlite3_file_control(_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved) {
    // Writes would go to a file nobody will read again; the next commit makes a new one holding
    // the whole state, which memory still has.
    Close();
    MarkAllChanged();
    return fail("the file was removed or moved");
  }

  Attempt attempt;
  if (!Run(_db, "BEGIN IMMEDIATE", attempt)) return fail(attempt.reason);
  bool ok = !changes.delete_all || Run(_db, "DELETE FROM prefs", attempt);
  Statement upsert, remove;
  ok = ok &&
       Check(_db,
             sqlite3_prepare_v2(_db,
                                "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                -1, &upsert.handle, nullptr),
             attempt, "preparing") &&
       Check(_db, sqlite3_prepare_v2(_db, "DELETE FROM prefs WHERE key = ?1", -1, &remove.handle, nullptr), attempt,
             "preparing");
  for (std::size_t i = 0; ok && i < changes.keys.size(); ++i) {
    const Change& change = changes.keys[i];
    sqlite3_stmt* stmt = change.value ? upsert.handle : remove.handle;
    ok = sqlite3_bind_text64(stmt, 1, change.key.data(), change.key.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK &&
         (!change.value || BindValue(stmt, 2, *change.value));
    if (!ok) Check(_db, SQLITE_ERROR, attempt, "binding");
    ok = ok && Check(_db, sqlite3_step(stmt), attempt, "writing");
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
  ok = ok && Run(_db, "COMMIT", attempt);
  if (!ok) {
    Attempt ignored;
    if (!sqlite3_get_autocommit(_db)) Run(_db, "ROLLBACK", ignored);
    return fail(attempt.reason);
  }
  return true;
}

}  // namespace engine::prefs
