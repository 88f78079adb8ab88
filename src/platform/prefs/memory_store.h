#pragma once
// A prefs store that lives in memory only, for tests and hosts without storage.
// - Commit() copies the changes into a "saved" copy; Reopen() makes the store a relaunch would
//   find, so a test can tell committed changes from uncommitted ones.
// - FailCommits(true) makes commits fail, to test how callers cope with a full disk.
// - OnWritten(f) calls f after every stored batch: each call is a point where a crash would leave
//   exactly what Reopen() then gives.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/prefs/cached_store.h"

namespace engine::prefs {

class MemoryStore final : public CachedStore {
 public:
  MemoryStore() = default;

  // A new store holding only what this one committed.
  [[nodiscard]] std::unique_ptr<MemoryStore> Reopen() const;

  void FailCommits(bool fail) { _fail_commits = fail; }
  void OnWritten(std::function<void(const MemoryStore&)> written) { _written = std::move(written); }
  // Commits that stored a batch (commits with nothing to store don't count).
  [[nodiscard]] int WrittenBatches() const { return _written_batches; }

 private:
  bool WriteChanges(const Changes& changes) override;

  std::map<std::string, Value, std::less<>> _saved;
  bool _fail_commits = false;
  int _written_batches = 0;
  std::function<void(const MemoryStore&)> _written;
};

}  // namespace engine::prefs
