#include "economy/save_load/saved_data.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/content/json_values.h"

namespace mh::DataExtensions {
namespace {

using Json = nlohmann::ordered_json;

// A field that must be present with the right type is read through these; a wrong type throws
// std::runtime_error naming the field, which the caller turns into its error text.
using engine::json::ReadInt;
using engine::json::Wrong;

const Json* FieldOf(const Json& object, const char* key, const std::string& path) {
  if (!object.is_object()) Wrong(path, "an object");
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

void ReadString(const Json& object, const char* key, const std::string& path, std::string& out) {
  if (const Json* value = FieldOf(object, key, path)) {
    if (!value->is_string()) Wrong(path + "/" + key, "a string");
    out = value->get<std::string>();
  }
}

void ReadIntField(const Json& object, const char* key, const std::string& path, int& out) {
  if (const Json* value = FieldOf(object, key, path)) out = ReadInt(*value, path + "/" + key);
}

void ReadIntList(const Json& object, const char* key, const std::string& path, std::vector<int>& out) {
  const Json* value = FieldOf(object, key, path);
  if (!value) return;
  const std::string here = path + "/" + key;
  if (!value->is_array()) Wrong(here, "an array");
  out.clear();
  for (std::size_t i = 0; i < value->size(); ++i) out.push_back(ReadInt((*value)[i], here + "/" + std::to_string(i)));
}

template <class Item, class ReadItem>
void ReadItems(const Json& root, std::vector<Item>& out, ReadItem read) {
  const Json* items = FieldOf(root, "items", "");
  if (!items) return;
  if (!items->is_array()) Wrong("/items", "an array");
  for (std::size_t i = 0; i < items->size(); ++i) {
    Item item;
    read((*items)[i], "/items/" + std::to_string(i), item);
    out.push_back(std::move(item));
  }
}

template <class T, class Read>
std::optional<T> Deserialize(std::string_view text, std::string* error, Read read) {
  if (text.empty()) return std::nullopt;
  try {
    const Json root = Json::parse(text.begin(), text.end());
    T result;
    read(root, result);
    return result;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace

std::string ToJson(const OccupiedIdsList& list) {
  Json items = Json::array();
  for (const MaxOccupiedId& item : list.items)
    items.push_back(Json{{"inventoryIdKey", item.inventoryIdKey}, {"maxOccupiedId", item.maxOccupiedId}});
  return Json{{"items", std::move(items)}}.dump();
}

std::string ToJson(const SavedInventoryCollection& collection) {
  Json items = Json::array();
  for (const SavedInventory& item : collection.items)
    items.push_back(Json{{"inventoryId", item.inventoryId},
                         {"inventoryResourcesIds", item.inventoryResourcesIds},
                         {"resourceCountersInInventory", item.resourceCountersInInventory}});
  return Json{{"items", std::move(items)}}.dump();
}

template <>
std::optional<OccupiedIdsList> ToDeserialized<OccupiedIdsList>(std::string_view json, std::string* error) {
  return Deserialize<OccupiedIdsList>(json, error, [](const Json& root, OccupiedIdsList& out) {
    ReadItems(root, out.items, [](const Json& node, const std::string& path, MaxOccupiedId& item) {
      ReadString(node, "inventoryIdKey", path, item.inventoryIdKey);
      ReadIntField(node, "maxOccupiedId", path, item.maxOccupiedId);
    });
  });
}

template <>
std::optional<SavedInventoryCollection> ToDeserialized<SavedInventoryCollection>(std::string_view json,
                                                                                 std::string* error) {
  return Deserialize<SavedInventoryCollection>(json, error, [](const Json& root, SavedInventoryCollection& out) {
    ReadItems(root, out.items, [](const Json& node, const std::string& path, SavedInventory& item) {
      ReadString(node, "inventoryId", path, item.inventoryId);
      ReadIntList(node, "inventoryResourcesIds", path, item.inventoryResourcesIds);
      ReadIntList(node, "resourceCountersInInventory", path, item.resourceCountersInInventory);
    });
  });
}

}  // namespace mh::DataExtensions
