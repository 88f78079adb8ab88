/*
 * Runs template loads a step per frame and hands out slot handles to them. A valid address joins
 * the load kept under its normal-form path or starts a new one, and each handle counts as one
 * holder. Advance steps the pending loads through reading, then parsing, to done or failed, and
 * drops the ended ones from the list. Fail takes a load out of the path map, so a later request
 * starts afresh, while existing handles still reach it through their slots. Release gives a slot
 * back and, at the last holder, forgets the load.
 */
#include "platform/streaming/asset_streaming.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/scene/engine.h"
#include "platform/streaming/load_table.h"

namespace engine::streaming {

namespace {
constexpr float kReadShare = 0.9f;  // of the progress bar; parsing and making the template take the rest

// The shape of a template, checked before the asset database is asked, so a file of another
// kind is refused without being loaded as an asset.
std::string TemplateShapeError(const nlohmann::json& document) {
  if (!document.is_object()) return "expected a JSON object";
  auto objects = document.find("objects");
  if (objects == document.end()) return "not a template: expected {\"objects\": [...]}";
  if (!objects->is_array()) return "/objects: expected an array of objects";
  for (std::size_t i = 0; i < objects->size(); ++i)
    if (!(*objects)[i].is_object()) return "/objects/" + std::to_string(i) + ": expected a JSON object";
  return "";
}
}  // namespace

AssetStreaming::AssetStreaming(Engine& engine) : _engine(engine), _table(std::make_shared<LoadTable>()) {
  // The hook holds this object's address, so it must not run once the object is gone.
  engine.AddFrameHook([this] { Advance(); });
}

AssetStreaming::~AssetStreaming() = default;

content::AssetDatabase& AssetStreaming::Assets() { return _engine.Assets(); }

LoadHandle AssetStreaming::LoadTemplateAsync(const std::string& address) {
  ResolvedAddress resolved = ResolveAddress(address);
  std::shared_ptr<AddressLoad> load;
  if (resolved.Ok()) {
    auto shared = _byPath.find(resolved.path);
    // A finished load whose template the database has since forgotten is not joined.
    if (shared != _byPath.end() && !(shared->second->stage == AddressLoad::Stage::Done && !shared->second->result))
      load = shared->second;
  }
  if (!load) {
    load = std::make_shared<AddressLoad>();
    load->path = resolved.path;
    if (resolved.Ok()) {
      _byPath[resolved.path] = load;
      _pending.push_back(load);
    } else {
      // A refused load is in neither the map nor the pending list; only its slot keeps it, so the
      // handle can report the error.
      Fail(*load, address + ": " + resolved.error);
    }
  }
  ++load->holders;

  std::uint32_t index;
  if (!_table->free.empty()) {
    index = _table->free.back();
    _table->free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(_table->slots.size());
    _table->slots.emplace_back();
  }
  // Taken after emplace_back, which may move the slots and would leave an earlier reference
  // dangling.
  LoadSlot& slot = _table->slots[index];
  slot.live = true;
  slot.address = address;
  slot.load = std::move(load);
  return LoadHandle(_table, index, slot.generation);
}

bool AssetStreaming::Release(const LoadHandle& handle) {
  auto table = handle._table.lock();
  // A default-made handle locks to null and another service's handle to a different table, so both
  // stop here.
  if (table != _table || !_table->Find(handle._index, handle._generation)) return false;
  LoadSlot& slot = _table->slots[handle._index];
  std::shared_ptr<AddressLoad> load = std::move(slot.load);
  slot.live = false;
  slot.address.clear();
  // Skips 0 on wrap-around: generation 0 names nothing.
  if (++slot.generation == 0) slot.generation = 1;
  // The slot may be reused at once: its generation has moved on, so old handles no longer match.
  _table->free.push_back(handle._index);
  if (--load->holders == 0) Forget(load);
  return true;
}

void AssetStreaming::Forget(const std::shared_ptr<AddressLoad>& load) {
  std::erase(_pending, load);
  auto shared = _byPath.find(load->path);
  // Compared by pointer, since after a failure the path may already belong to a newer load.
  if (shared != _byPath.end() && shared->second == load) _byPath.erase(shared);
  if (load->stage == AddressLoad::Stage::Done && load->result) Assets().Unload(load->path);
  load->result = nullptr;
}

void AssetStreaming::Advance() {
  // Fail leaves this list alone, so the loop stays valid; ended loads are erased after it.
  for (const auto& load : _pending) {
    try {
      Step(*load);
    } catch (const content::ContentError& error) {
      Fail(*load, error.what());  // names the file already
    } catch (const std::exception& error) {
      Fail(*load, load->path + ": " + error.what());
    } catch (...) {
      Fail(*load, load->path + ": unknown error");
    }
  }
  std::erase_if(_pending, [](const std::shared_ptr<AddressLoad>& load) {
    return load->stage == AddressLoad::Stage::Done || load->stage == AddressLoad::Stage::Failed;
  });
}

void AssetStreaming::Step(AddressLoad& load) {
  if (load.stage == AddressLoad::Stage::Reading) {
    if (!load.file.IsOpen() && !load.file.Open(Assets().Root() / load.path)) {
      Fail(load, load.path + ": " + load.file.Error() + " (under " + Assets().Root().string() + ")");
      return;
    }
    load.file.ReadSome(_chunkSize);
    if (load.file.Failed()) {
      Fail(load, load.path + ": " + load.file.Error());
      return;
    }
    // With 32768-byte chunks, a 100000-byte file gives 0.9 x 0.32768, about 0.295, after the
    // first.
    load.progress = std::max(load.progress, kReadShare * load.file.Fraction());
    if (load.file.Finished()) load.stage = AddressLoad::Stage::Parsing;
    return;
  }
  if (load.stage == AddressLoad::Stage::Parsing) {
    auto document = Assets().ParseJson(load.path, load.file.TakeText());
    if (std::string shape = TemplateShapeError(*document); !shape.empty()) {
      Fail(load, load.path + ": " + shape);
      return;
    }
    load.result = &Assets().Load<content::Template>(load.path);
    load.stage = AddressLoad::Stage::Done;
    load.progress = 1;
  }
}

void AssetStreaming::Fail(AddressLoad& load, const std::string& message) {
  load.stage = AddressLoad::Stage::Failed;
  load.error = message;
  // Closes the file and drops the text read so far.
  load.file = ChunkedFileRead();
  auto shared = _byPath.find(load.path);
  if (shared != _byPath.end() && shared->second.get() == &load) _byPath.erase(shared);
  log::Error("Streamed load failed: " + message);
}

}  // namespace engine::streaming
