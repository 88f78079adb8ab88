/*
 * Turns the economy's saved records into JSON text and back by two separate routes. Writing
 * appends characters to one string whose size is estimated beforehand. Reading parses the text
 * into a JSON tree and walks it with small field readers, which pass a path down so that an error
 * can name the exact place. Those readers throw on a wrong type, and Deserialize turns the
 * exception into nullopt plus an error text. The field names are spelled out in both routes, so
 * they must change together: a name that differs reads as an absent field and leaves the default.
 */
#include "economy/save_load/saved_data.h"

#include <charconv>
#include <cstdio>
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

// Keeps two cases apart: a missing key returns nullptr and is fine, while a parent that is not an
// object throws. The pointer refers into the parsed tree, so it is valid while the root lives.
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

// An absent list leaves `out` as it was; a present one replaces it. A bad third entry in the first
// inventory is reported under a path such as /items/0/inventoryResourcesIds/2.
void ReadIntList(const Json& object, const char* key, const std::string& path, std::vector<int>& out) {
  const Json* value = FieldOf(object, key, path);
  if (!value) return;
  const std::string here = path + "/" + key;
  if (!value->is_array()) Wrong(here, "an array");
  out.clear();
  for (std::size_t i = 0; i < value->size(); ++i) out.push_back(ReadInt((*value)[i], here + "/" + std::to_string(i)));
}

// Each item starts from its defaults, so fields missing in the text keep them. A throw from `read`
// abandons the whole list, not just the one item.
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

// Empty text returns before `error` is touched, which lets the caller tell "nothing saved" from
// "unreadable". A half-filled result is dropped when a reader throws, so the caller gets the
// complete record or none.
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

// The texts are written straight into one string reserved for them, as the JSON library would
// dump them: a save made on every change of an inventory builds no tree (that cost hundreds of
// allocations for a farm's worth of inventories).
namespace {

void AppendString(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // The cast matters where char is signed: bytes of 0x80 and above would be negative and
        // would pass as control characters. With it, UTF-8 text is copied through unchanged.
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// The longest int, -2147483648, has 11 characters, so the conversion cannot run out of buffer and
// its error code is not checked.
void AppendInt(std::string& out, int value) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

void AppendInts(std::string& out, const std::vector<int>& values) {
  out += '[';
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) out += ',';
    AppendInt(out, values[i]);
  }
  out += ']';
}

// Room for a string's escapes and an int's digits, so one reserve holds the whole text.
constexpr std::size_t kIntRoom = 12;
// The worst case is a control character, which grows from one byte to six; the 2 is for the
// quotes. A two-character text reserves 14.
std::size_t StringRoom(const std::string& text) { return text.size() * 6 + 2; }

}  // namespace

std::string ToJson(const OccupiedIdsList& list) {
  // The constants must cover the fixed text: the outer braces and "items" take 12 of the 16, and
  // an item's names and punctuation take 37 of the 40. Longer field names need larger constants to
  // keep the single allocation.
  std::size_t room = 16;
  for (const MaxOccupiedId& item : list.items) room += 40 + StringRoom(item.inventoryIdKey) + kIntRoom;
  std::string out;
  out.reserve(room);
  out += "{\"items\":[";
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    const MaxOccupiedId& item = list.items[i];
    out += i ? ",{\"inventoryIdKey\":" : "{\"inventoryIdKey\":";
    AppendString(out, item.inventoryIdKey);
    out += ",\"maxOccupiedId\":";
    AppendInt(out, item.maxOccupiedId);
    out += '}';
  }
  out += "]}";
  return out;
}

std::string ToJson(const SavedInventoryCollection& collection) {
  // Here an item's fixed text takes 77 of the 96 characters, and a list number needs at most 11
  // plus its comma, which is kIntRoom.
  std::size_t room = 16;
  for (const SavedInventory& item : collection.items)
    room += 96 + StringRoom(item.inventoryId) +
            (item.inventoryResourcesIds.size() + item.resourceCountersInInventory.size()) * kIntRoom;
  std::string out;
  out.reserve(room);
  out += "{\"items\":[";
  for (std::size_t i = 0; i < collection.items.size(); ++i) {
    const SavedInventory& item = collection.items[i];
    out += i ? ",{\"inventoryId\":" : "{\"inventoryId\":";
    AppendString(out, item.inventoryId);
    out += ",\"inventoryResourcesIds\":";
    AppendInts(out, item.inventoryResourcesIds);
    out += ",\"resourceCountersInInventory\":";
    AppendInts(out, item.resourceCountersInInventory);
    out += '}';
  }
  out += "]}";
  return out;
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
