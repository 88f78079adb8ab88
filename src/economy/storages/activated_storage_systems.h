#pragma once
// What one activation of a storage or source zone moves: at most one unit per request, into a
// storage, out of it, or spawned by a source. These systems only decide and file requests
// (TransferResourceSignal, SpawnResource on fresh entities); TransferResource and the spawn carry
// them out later in the same frame, each with fresh checks.
// - Decisions read the counters as they stand after the requests filed before in this frame, so
//   two activations in one frame never promise the same unit or the same room twice.
// - A unit picked up from the ground is counted for its collector while it still flies there
//   (BelongsTo); it is not paid on until it has landed, since there is no unit to hand on yet:
//   the choice of type skips it, so a landed unit of a later type is put instead.
// - Zones with LockedTag are never served here. Putting only happens in the play state.
// - A zone's activators are walked in place: filing a request adds no ActivateZoneSignal, so the
//   list cannot move under the walk.
#include <unordered_map>
#include <utility>

#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/ecs/world.h"

namespace mh {

// Counters promised by this frame's requests, on top of the inventories' own.
class PendingCounts {
 public:
  void Clear() { _delta.clear(); }
  void Add(engine::ecs::Entity holder, int type, int amount) { _delta[{holder, type}] += amount; }
  [[nodiscard]] int Of(engine::ecs::Entity holder, int type) const {
    auto it = _delta.find({holder, type});
    return it == _delta.end() ? 0 : it->second;
  }

 private:
  using Key = std::pair<engine::ecs::Entity, int>;
  struct Hash {
    std::size_t operator()(const Key& k) const {
      return std::hash<engine::ecs::Entity>{}(k.first) * 31u + static_cast<std::size_t>(k.second);
    }
  };
  std::unordered_map<Key, int, Hash> _delta;
};

class SpawnResourcesFromActivatedSource final : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _sources = nullptr;
  engine::ecs::Filter* _employeeStorages = nullptr;
  PendingCounts _pending;
};

class PutResourcesToActivatedResourceStorage final : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  template <class InteractorTag>
  void Serve(engine::ecs::Filter& storages);
  // The first storable type of the storage that it has room for and the activator holds landed
  // (not still flying to it); -1 when none.
  [[nodiscard]] int ChooseType(engine::ecs::Entity storage, engine::ecs::Entity activator);
  // Units of `type` flying to `activator` that are already counted for it.
  [[nodiscard]] int StillArriving(engine::ecs::Entity activator, int type);

  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _play = nullptr;
  engine::ecs::Filter* _employeePut = nullptr;
  engine::ecs::Filter* _playerPut = nullptr;
  engine::ecs::Filter* _arriving = nullptr;
  PendingCounts _pending;
};

class TakeResourcesFromActivatedStorage final : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  template <class InteractorTag>
  void Serve(engine::ecs::Filter& storages);
  bool TryTake(engine::ecs::Entity storage, engine::ecs::Entity taker, int type);

  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _employeeStorages = nullptr;
  engine::ecs::Filter* _playerStorages = nullptr;
  PendingCounts _pending;
};

}  // namespace mh
