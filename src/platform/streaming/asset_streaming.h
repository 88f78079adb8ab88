#pragma once
// Templates streamed by address in the background, and the built-in resource folders.
// - LoadTemplateAsync returns at once; the engine advances every load once per frame, at its
//   frame hooks (after time advances, before physics and Update): a load reads at most
//   ChunkSize() bytes of its file per frame, then, in the frame after the last piece, parses the
//   text and makes the Template through the asset database. A load asked for in frame f thus
//   reads first in frame f+1 and a file of n chunks is done in frame f+n+1.
// - Progress: 0 at the request, 0.9 x the part of the file read while reading, 1 when done.
// - A missing file, an address that leaves the assets folder, text that is not JSON or a file
//   that is not a template ({"objects": [...]}) fails the load: the message is kept on the handle
//   and logged once; nothing is thrown out of the frame. Errors inside the objects themselves
//   (unknown component types, bad fields) show when the template is instantiated.
// - Loads of one address (in normal form, see address.h) share the work and the result while
//   any handle of it lives. A failed load is not shared with requests made after it failed: they
//   try again.
// - Release forgets a handle; when it was the last live handle of its address, the template is
//   unloaded from the asset database (AssetDatabase::Unload) and a load still under way is
//   dropped. Objects instantiated from it stay, but the Template itself must not be kept: use
//   Result() only while holding the handle.
// - Resource folders are plain folders under the assets folder; they load synchronously and keep
//   their assets for the run (nothing there is ever unloaded). Do not ask for a streamed
//   template's path through LoadResource while streaming holds it: Release would unload it.
#include <cstddef>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/asset_database.h"
#include "platform/log/log.h"
#include "platform/scene/scene_fwd.h"
#include "platform/streaming/address.h"
#include "platform/streaming/load_handle.h"

namespace engine::streaming {

struct AddressLoad;
struct LoadTable;

class AssetStreaming {
 public:
  // 32 KiB a frame: a level of about 100 KB reads in 4 frames and is done in the 5th.
  static constexpr std::size_t kDefaultChunkSize = 32 * 1024;

  explicit AssetStreaming(Engine& engine);
  ~AssetStreaming();
  AssetStreaming(const AssetStreaming&) = delete;
  AssetStreaming& operator=(const AssetStreaming&) = delete;

  // Starts (or joins) the load of the template at `address`; never throws.
  [[nodiscard]] LoadHandle LoadTemplateAsync(const std::string& address);
  // Forgets the handle (see above). A released, stale or empty handle is ignored; returns
  // whether a live handle was released.
  bool Release(const LoadHandle& handle);

  // Bytes each load reads per frame (at least 1).
  void SetChunkSize(std::size_t bytes) { _chunkSize = bytes ? bytes : 1; }
  [[nodiscard]] std::size_t ChunkSize() const { return _chunkSize; }
  // Loads not yet done (reading or parsing).
  [[nodiscard]] std::size_t PendingCount() const { return _pending.size(); }
  // One frame of work for every pending load; the engine calls it once per frame.
  void Advance();

  // The asset at `path` (an address, see address.h), loaded now through the asset database; null
  // with a logged error when it is missing, bad or of another type.
  template <class T>
  [[nodiscard]] T* LoadResource(const std::string& path);
  // Every asset of type T in the files under `folder` (recursively), in path order. Files of
  // other types are skipped: a folder may hold several kinds side by side. Bad files are logged
  // and skipped; a missing folder gives none, with a warning.
  template <class T>
  [[nodiscard]] std::vector<T*> LoadAllResources(const std::string& folder);

 private:
  void Step(AddressLoad& load);
  void Fail(AddressLoad& load, const std::string& message);
  void Forget(const std::shared_ptr<AddressLoad>& load);
  [[nodiscard]] content::AssetDatabase& Assets();

  Engine& _engine;
  std::shared_ptr<LoadTable> _table;
  std::map<std::string, std::shared_ptr<AddressLoad>> _byPath;  // shared loads, not failed
  std::vector<std::shared_ptr<AddressLoad>> _pending;           // in request order
  std::size_t _chunkSize = kDefaultChunkSize;
};

template <class T>
T* AssetStreaming::LoadResource(const std::string& path) {
  ResolvedAddress resolved = ResolveAddress(path);
  if (!resolved.Ok()) {
    log::Error("Resource \"" + path + "\" couldn't be loaded: " + resolved.error);
    return nullptr;
  }
  try {
    return &Assets().Load<T>(resolved.path);
  } catch (const std::exception& error) {
    log::Error("Resource \"" + path + "\" couldn't be loaded: " + error.what());
    return nullptr;
  }
}

template <class T>
std::vector<T*> AssetStreaming::LoadAllResources(const std::string& folder) {
  std::vector<T*> out;
  std::vector<std::string> files;
  try {
    files = Assets().ListFolder(folder);
  } catch (const std::exception& error) {
    log::Error("Resource folder \"" + folder + "\" couldn't be read: " + error.what());
    return out;
  }
  if (files.empty() && !std::filesystem::is_directory(Assets().Root() / folder))
    log::Warning("Resource folder \"" + folder + "\" does not exist");
  for (const std::string& file : files) {
    try {
      if (T* typed = dynamic_cast<T*>(&Assets().Load(file))) out.push_back(typed);
    } catch (const std::exception& error) {
      log::Error("Resource \"" + file + "\" couldn't be loaded: " + error.what());
    }
  }
  return out;
}

}  // namespace engine::streaming
