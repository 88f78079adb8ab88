/*
 * Keeps injected records in a list searched by key on each Put, so a key occurs at most once.
 */
#include "platform/ecs/inject_map.h"

#include <stdexcept>
#include <string>

namespace engine::ecs {

void InjectMap::Put(InjectRecord record) {
  for (InjectRecord& r : _records) {
    if (r.key == record.key) {
      r = std::move(record);
      return;
    }
  }
  _records.push_back(std::move(record));
}

void InjectMap::MergeFrom(const InjectMap& parent) {
  // Put receives a copy, so a co-owned object is then shared by both maps.
  for (const InjectRecord& r : parent._records) Put(r);
}

void InjectMap::ThrowNull(std::string_view key) {
  throw std::invalid_argument("ecs: injected a null " + std::string(key));
}

}  // namespace engine::ecs
