#pragma once
// A stored integer read as outside input: absent gives nothing; a value of another type is
// reported in one log line (naming its owner and key) and also gives nothing, so every caller
// falls back to its default in the same way.
#include <optional>
#include <string>
#include <string_view>

#include "platform/log/log.h"
#include "platform/prefs/store.h"

namespace mh {

[[nodiscard]] inline std::optional<int> StoredInt(const engine::prefs::Store& prefs, const std::string& key,
                                                  std::string_view owner) {
  if (!prefs.HasKey(key)) return std::nullopt;
  if (prefs.TypeOfKey(key) != engine::prefs::ValueType::Int) {
    engine::log::Error(std::string(owner) + "the saved value of \"" + key + "\" is not an integer; it is ignored");
    return std::nullopt;
  }
  return prefs.GetInt(key, 0);
}

}  // namespace mh
