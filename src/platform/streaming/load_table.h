#pragma once
// The streaming service's own records (not for game code): one AddressLoad per address being
// loaded, shared by every handle of that address, and the handle slots that point at them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/asset_database.h"
#include "platform/core/object.h"
#include "platform/streaming/chunked_file.h"

namespace engine::streaming {

struct AddressLoad {
  enum class Stage { Reading, Parsing, Done, Failed };
  std::string path;  // normal form, the asset database's key
  Stage stage = Stage::Reading;
  ChunkedFileRead file;
  float progress = 0;
  Ref<content::Template> result;  // weak: turns null if the database forgets it
  std::string error;
  int holders = 0;  // live handles
};

struct LoadSlot {
  std::uint32_t generation = 1;
  bool live = false;
  std::string address;  // as asked for
  std::shared_ptr<AddressLoad> load;
};

struct LoadTable {
  std::vector<LoadSlot> slots;
  std::vector<std::uint32_t> free;

  // The slot a handle names, or null when the handle is stale.
  [[nodiscard]] const LoadSlot* Find(std::uint32_t index, std::uint32_t generation) const {
    if (index >= slots.size()) return nullptr;
    const LoadSlot& slot = slots[index];
    return slot.live && slot.generation == generation ? &slot : nullptr;
  }
};

}  // namespace engine::streaming
