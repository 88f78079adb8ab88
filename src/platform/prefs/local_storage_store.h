#pragma once
// The preferences store of the web host, kept in the browser's localStorage.
// - Every key is stored under the "murkhold:" prefix, so the page's other entries are never read
//   or touched, and DeleteAll removes only ours.
// - A value keeps its type: the stored text starts with "i:", "f:" or "s:" and the rest is the
//   decimal int, the float written so that it reads back exactly, or the string itself.
// - Entries that do not parse (edited by hand, or from another version) are reported in one log
//   line each and read as absent; the game goes on with defaults.
// - Commit writes the pending changes; a quota error leaves them pending for the next commit.
#include <memory>

#include "platform/prefs/cached_store.h"

namespace engine::prefs {

class LocalStorageStore final : public CachedStore {
 public:
  // Reads every saved pair. Without localStorage (private mode, blocked storage) the store lives
  // in memory only, which is said once in the log.
  static std::unique_ptr<LocalStorageStore> Open();

 protected:
  bool WriteChanges(const Changes& changes) override;

 private:
  LocalStorageStore() = default;
  bool _available = false;
};

}  // namespace engine::prefs
