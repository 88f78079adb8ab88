#pragma once
// The prefs store of the desktop and headless hosts: one SQLite file, <folder>/prefs.sqlite, with
// one table prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) whose values keep the SQLite type
// they were set with (INTEGER, REAL or TEXT). WAL journal, synchronous=NORMAL.
// - Open() reads every pair into memory; Commit() writes the changed and deleted keys in one
//   transaction; the destructor commits.
// - Open() never fails, whatever the file's state, and says what happened in one log line:
//   * missing file or folder: created;
//   * not a database, wrong schema, failed integrity check: the file (and its -wal/-shm) is kept
//     aside as prefs.sqlite.corrupt-N, N never reusing an earlier copy, and a fresh file is made;
//   * locked by another process (200 ms busy timeout) or not writable: the store runs in memory
//     with defaults and never touches the file it could not read; each commit retries the file,
//     and once it can be read its pairs come in beneath the changes made since.
// - A commit that fails logs one line, returns false and keeps the changes for the next commit.
//   If the file was removed under the store, the next commit writes the whole state to a new one.
// - Saved values of other types (BLOB, NULL, out of range) are ignored, one log line per key.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/prefs/cached_store.h"

struct sqlite3;

namespace engine::prefs {

class SqliteStore final : public CachedStore {
 public:
  static constexpr std::string_view kFileName = "prefs.sqlite";
  static constexpr int kBusyTimeoutMs = 200;

  // Opens <folder>/prefs.sqlite, creating both when missing.
  [[nodiscard]] static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& folder);
  ~SqliteStore() override;

  [[nodiscard]] const std::filesystem::path& FilePath() const { return _file; }
  // False while the store runs in memory only (its file could not be used).
  [[nodiscard]] bool IsPersistent() const { return _db != nullptr; }

 private:
  explicit SqliteStore(std::filesystem::path file) : _file(std::move(file)) {}

  bool WriteChanges(const Changes& changes) override;
  // Connects to the file and loads its pairs, keeping a corrupt file aside first. Returns an
  // empty string on success, else why the file cannot be used.
  [[nodiscard]] std::string Attach();
  void Close();

  std::filesystem::path _file;
  sqlite3* _db = nullptr;
};

}  // namespace engine::prefs
