/*
 * Keeps preferences in a map and records changed keys beside it. Edits touch memory only; a commit
 * turns the recorded keys into a batch for the backend and forgets them once it succeeds.
 */
#include "platform/prefs/cached_store.h"

#include <utility>

namespace engine::prefs {

bool CachedStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

const Value* CachedStore::Find(std::string_view key) const {
  auto it = _values.find(key);
  return it == _values.end() ? nullptr : &it->second;
}

void CachedStore::Put(std::string_view key, Value value) {
  auto it = _values.find(key);
  if (it == _values.end()) {
    _values.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
  // Marked even if the new value equals the old one.
  if (_changed.find(key) == _changed.end()) _changed.emplace(key);
}

void CachedStore::DeleteKey(std::string_view key) {
  auto it = _values.find(key);
  if (it != _values.end()) _values.erase(it);
  // Marked even when absent here: the backend may hold a value this store never loaded.
  if (_changed.find(key) == _changed.end()) _changed.emplace(key);
}

void CachedStore::DeleteAll() {
  _values.clear();
  // The delete-all flag covers earlier changes; keys put afterwards are recorded anew and written
  // after the wipe.
  _changed.clear();
  _delete_all = true;
}

std::vector<std::string> CachedStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(_values.size());
  for (const auto& [key, value] : _values) keys.push_back(key);
  return keys;
}

bool CachedStore::CommitChanges() {
  if (!HasPendingChanges()) return true;
  Changes changes;
  changes.delete_all = _delete_all;
  changes.keys.reserve(_changed.size());
  // Find returns null for a deleted key, which is how the batch tells a deletion from a write.
  for (const std::string& key : _changed) changes.keys.push_back({key, Find(key)});
  if (!WriteChanges(changes)) return false;
  _changed.clear();
  _delete_all = false;
  return true;
}

void CachedStore::LoadSaved(std::string key, Value value) {
  if (_delete_all || _changed.find(key) != _changed.end()) return;
  _values.insert_or_assign(std::move(key), std::move(value));
}

void CachedStore::MarkAllChanged() {
  // Wiping first removes stale saved keys that memory no longer holds, then every current pair is
  // written again.
  _delete_all = true;
  for (const auto& [key, value] : _values) _changed.insert(key);
}

}  // namespace engine::prefs
