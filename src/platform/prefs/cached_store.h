#pragma once
// The shared part of every prefs backend: all pairs live in memory, and the store remembers which
// keys changed (set or deleted) since the last commit, and whether everything was deleted.
// - A backend loads every saved pair once (LoadSaved) and, at commit, writes the batch of changes
//   it is handed (WriteChanges). The pending changes are dropped only when it reports success,
//   so a failed commit is retried in full by the next one.
// - Saved pairs loaded late (a backend that could only reach its file after the game had started)
//   never override what the game changed since: a changed key, or a pending DeleteAll, wins.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/store.h"

namespace engine::prefs {

class CachedStore : public Store {
 public:
  [[nodiscard]] bool HasKey(std::string_view key) const final;
  void DeleteKey(std::string_view key) final;
  void DeleteAll() final;
  [[nodiscard]] std::vector<std::string> Keys() const final;
  [[nodiscard]] const Value* Find(std::string_view key) const final;
  void Put(std::string_view key, Value value) final;

  [[nodiscard]] bool HasPendingChanges() const { return _delete_all || !_changed.empty(); }

 protected:
  bool CommitChanges() final;

  struct Change {
    std::string_view key;
    const Value* value;  // null: the key was deleted
  };
  struct Changes {
    bool delete_all = false;   // applied before the per-key changes
    std::vector<Change> keys;  // sorted by key
  };

  // Writes the changes as one batch; true only when they are stored. The views in `changes` stay
  // valid during the call even if the backend calls LoadSaved or MarkAllChanged.
  virtual bool WriteChanges(const Changes& changes) = 0;

  // Adds a pair read from the backend's storage, unless the game changed that key since the last
  // commit or deleted everything.
  void LoadSaved(std::string key, Value value);
  // The backend lost its saved copy: the next commit must write the whole state from scratch.
  void MarkAllChanged();

 private:
  std::map<std::string, Value, std::less<>> _values;
  std::set<std::string, std::less<>> _changed;
  bool _delete_all = false;
};

}  // namespace engine::prefs
