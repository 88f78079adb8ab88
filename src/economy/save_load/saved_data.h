#pragma once
// The economy's saved records and their JSON texts.
// - ToJson writes the fields in declaration order, compact, lists as arrays:
//   {"items":[{"inventoryIdKey":"...","maxOccupiedId":2}]}.
// - ToDeserialized reads such a text back. Empty text gives nullopt (nothing saved yet). Text that
//   is not JSON, or whose fields have the wrong types, also gives nullopt and sets `error` to why,
//   so the caller can report it once and fall back to defaults. Absent fields keep their defaults
//   and unknown fields are ignored, so texts written by older or newer builds still load.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mh {

struct MaxOccupiedId {
  std::string inventoryIdKey;
  int maxOccupiedId = 0;  // the highest number handed out for that key

  MaxOccupiedId() = default;
  MaxOccupiedId(std::string key, int id) : inventoryIdKey(std::move(key)), maxOccupiedId(id) {}
  bool operator==(const MaxOccupiedId&) const = default;
};

struct OccupiedIdsList {
  std::vector<MaxOccupiedId> items;
  bool operator==(const OccupiedIdsList&) const = default;
};

// One inventory's counters: the two lists pairwise (type id, amount).
struct SavedInventory {
  std::string inventoryId;
  std::vector<int> inventoryResourcesIds;
  std::vector<int> resourceCountersInInventory;
  bool operator==(const SavedInventory&) const = default;
};

struct SavedInventoryCollection {
  std::vector<SavedInventory> items;
  bool operator==(const SavedInventoryCollection&) const = default;
};

namespace DataExtensions {

[[nodiscard]] std::string ToJson(const OccupiedIdsList& list);
[[nodiscard]] std::string ToJson(const SavedInventoryCollection& collection);

template <class T>
[[nodiscard]] std::optional<T> ToDeserialized(std::string_view json, std::string* error = nullptr);

template <>
std::optional<OccupiedIdsList> ToDeserialized<OccupiedIdsList>(std::string_view json, std::string* error);
template <>
std::optional<SavedInventoryCollection> ToDeserialized<SavedInventoryCollection>(std::string_view json,
                                                                                 std::string* error);

}  // namespace DataExtensions

}  // namespace mh
