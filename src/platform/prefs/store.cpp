/*
 * Builds typed reads and writes on the virtual Find and Put, and decides when a commit reaches
 * CommitChanges. Inside a frame Commit only sets a flag; EndFrame turns any number of such
 * requests into one commit.
 */
#include "platform/prefs/store.h"

#include <cmath>
#include <string>

#include "platform/log/log.h"

namespace engine::prefs {

int Store::GetInt(std::string_view key, int default_value) const {
  const Value* value = Find(key);
  if (value == nullptr) return default_value;
  if (const int* i = std::get_if<int>(value)) return *i;
  return default_value;
}

float Store::GetFloat(std::string_view key, float default_value) const {
  const Value* value = Find(key);
  if (value == nullptr) return default_value;
  if (const float* f = std::get_if<float>(value)) return *f;
  // An int 1 reads as 1.0f, but large ints may round: 16777217 gives 16777216.
  if (const int* i = std::get_if<int>(value)) return static_cast<float>(*i);
  return default_value;
}

std::string Store::GetString(std::string_view key, std::string_view default_value) const {
  const Value* value = Find(key);
  if (value == nullptr) return std::string(default_value);
  if (const std::string* s = std::get_if<std::string>(value)) return *s;
  return std::string(default_value);
}

void Store::SetFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    log::Warning(std::string("prefs: refused NaN for key '").append(key).append("'; it keeps its value"));
    return;
  }
  Put(key, Value(value));
}

std::optional<ValueType> Store::TypeOfKey(std::string_view key) const {
  const Value* value = Find(key);
  if (value == nullptr) return std::nullopt;
  return TypeOf(*value);
}

bool Store::Commit() {
  if (_inFrame) {
    _commitRequested = true;
    // True means only that the request was noted; EndFrame returns whether the changes were
    // stored.
    return true;
  }
  return CommitChanges();
}

bool Store::EndFrame() {
  _inFrame = false;
  if (!_commitRequested) return true;
  // Cleared before committing, so after a failure a later EndFrame tries again only if Commit was
  // called again.
  _commitRequested = false;
  return CommitChanges();
}

}  // namespace engine::prefs
