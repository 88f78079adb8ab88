/*
 * Keeps committed pairs in a map that WriteChanges updates one batch at a time and Reopen loads
 * into a fresh store.
 */
#include "platform/prefs/memory_store.h"

namespace engine::prefs {

std::unique_ptr<MemoryStore> MemoryStore::Reopen() const {
  auto store = std::make_unique<MemoryStore>();
  for (const auto& [key, value] : _saved) store->LoadSaved(key, value);
  return store;
}

bool MemoryStore::WriteChanges(const Changes& changes) {
  if (_fail_commits) return false;
  // The wipe comes first, so the values set in the same batch survive it.
  if (changes.delete_all) _saved.clear();
  for (const Change& change : changes.keys) {
    auto it = _saved.find(change.key);
    if (change.value == nullptr) {
      if (it != _saved.end()) _saved.erase(it);
    } else if (it == _saved.end()) {
      _saved.emplace(std::string(change.key), *change.value);
    } else {
      it->second = *change.value;
    }
  }
  ++_written_batches;
  if (_written) _written(*this);
  return true;
}

}  // namespace engine::prefs
