/*
 * Bridges the in-memory preference store to the browser's localStorage through small JavaScript
 * functions. Opening probes the storage, snapshots the prefixed keys, then decodes each text into
 * a typed value and loads it. Committing goes the other way: it encodes each changed value and
 * sets or removes its entry.
 */
#include <emscripten.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/log/log.h"
#include "platform/prefs/local_storage_store.h"

namespace engine::prefs {
namespace {

// 1 when localStorage can be read and written, 0 otherwise.
EM_JS(int, ls_available, (), {
  try {
    // A real write is tried because storage can be present and still refuse writes.
    const probe = "murkhold:__probe__";
    window.localStorage.setItem(probe, "1");
    window.localStorage.removeItem(probe);
    return 1;
  } catch (e) {
    return 0;
  }
});

// Collects the "murkhold:" keys (without the prefix) and returns how many there are; ls_entry then
// hands out the key or the value of entry i as a malloc'd UTF-8 text.
EM_JS(int, ls_collect, (), {
  const storage = window.localStorage;
  const keys = [];
  for (let i = 0; i < storage.length; ++i) {
    const key = storage.key(i);
    // The prefix is 9 characters long, so substring(9) leaves the bare key.
    if (key !== null && key.startsWith("murkhold:")) keys.push(key.substring(9));
  }
  Module.murkholdSavedKeys = keys;
  return keys.length;
});

// Needs a prior ls_collect, whose key list it indexes. The extra byte holds the terminator, and
// the caller must free the result. A value that has vanished comes back as empty text, which
// Decode rejects.
EM_JS(char*, ls_entry, (int index, int wantValue), {
  const key = Module.murkholdSavedKeys[index];
  const text = wantValue ? (window.localStorage.getItem("murkhold:" + key) || "") : key;
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});

// 1 on success; 0 when the browser refused (quota).
EM_JS(int, ls_set, (const char* key, const char* value), {
  try {
    window.localStorage.setItem("murkhold:" + UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(void, ls_remove, (const char* key), { window.localStorage.removeItem("murkhold:" + UTF8ToString(key)); });

// Names are gathered before anything is removed, since removing entries while walking by index
// would shift the rest and skip some.
EM_JS(void, ls_remove_all, (), {
  const storage = window.localStorage;
  const ours = [];
  for (let i = 0; i < storage.length; ++i) {
    const key = storage.key(i);
    if (key !== null && key.startsWith("murkhold:")) ours.push(key);
  }
  ours.forEach((key) => storage.removeItem(key));
});

std::string Encode(const Value& value) {
  switch (TypeOf(value)) {
    case ValueType::Int:
      return "i:" + std::to_string(std::get<int>(value));
    case ValueType::Float: {
      char text[32];
      // Nine significant digits are enough to restore any finite float exactly: 0.1f is stored as
      // "f:0.100000001".
      std::snprintf(text, sizeof text, "%.9g", static_cast<double>(std::get<float>(value)));
      return std::string("f:") + text;
    }
    case ValueType::String:
      return "s:" + std::get<std::string>(value);
  }
  return {};
}

bool Decode(const std::string& text, Value& out) {
  // Two characters are enough: "s:" alone is a valid empty string.
  if (text.size() < 2 || text[1] != ':') return false;
  std::string body = text.substr(2);
  switch (text[0]) {
    case 'i': {
      // Without this check strtol would read an empty body as 0 and stop at the terminator,
      // passing the test below.
      if (body.empty()) return false;
      char* end = nullptr;
      errno = 0;
      long number = std::strtol(body.c_str(), &end, 10);
      // Rejects overflow, trailing text such as "12x", and numbers outside int where long is
      // wider.
      if (errno || *end || number < INT32_MIN || number > INT32_MAX) return false;
      out = Value(static_cast<int>(number));
      return true;
    }
    case 'f': {
      if (body.empty()) return false;
      char* end = nullptr;
      float number = std::strtof(body.c_str(), &end);
      if (*end || std::isnan(number)) return false;
      out = Value(number);
      return true;
    }
    case 's':
      out = Value(std::in_place_index<2>, std::move(body));
      return true;
    default:
      return false;
  }
}

}  // namespace

std::unique_ptr<LocalStorageStore> LocalStorageStore::Open() {
  std::unique_ptr<LocalStorageStore> store(new LocalStorageStore());
  store->_available = ls_available() != 0;
  if (!store->_available) {
    log::Warning("Prefs: the browser's localStorage is not available; progress is kept for this visit only");
    return store;
  }
  // Copies the text and frees the buffer that ls_entry allocated, so each entry is released once.
  auto take = [](char* text) {
    std::string out(text);
    std::free(text);
    return out;
  };
  int count = ls_collect();
  for (int i = 0; i < count; ++i) {
    std::string key = take(ls_entry(i, 0));
    std::string text = take(ls_entry(i, 1));
    Value value;
    // An unreadable entry is skipped but not removed from the browser; it stays until its key is
    // changed or everything is deleted.
    if (Decode(text, value))
      store->LoadSaved(std::move(key), std::move(value));
    else
      log::Error("Prefs: the saved value of \"" + key + "\" is unreadable; it reads as absent");
  }
  return store;
}

bool LocalStorageStore::WriteChanges(const Changes& changes) {
  // Reporting success lets CommitChanges drop its pending list, as there is nowhere to write; the
  // values stay in memory.
  if (!_available) return true;
  // The wipe must come first, or it would erase the values written below.
  if (changes.delete_all) ls_remove_all();
  for (const Change& change : changes.keys) {
    std::string key(change.key);
    if (!change.value) {
      ls_remove(key.c_str());
    } else if (!ls_set(key.c_str(), Encode(*change.value).c_str())) {
      log::Error("Prefs: the browser refused to store \"" + key + "\" (storage full?); it is kept for the next commit");
      // Earlier writes of the batch are not undone. The whole batch stays pending, and repeating
      // its sets and removals gives the same result.
      return false;
    }
  }
  return true;
}

}  // namespace engine::prefs
