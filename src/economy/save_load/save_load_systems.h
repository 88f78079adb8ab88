#pragma once
// The systems of the economy's saved progress, in their order in "ArcadeIdleMechanicSystems":
// LoadAndInitIdleGame (2), LoadInventories (3), RespawnLoadedResourcesInInventories (4),
// FirstStartGiveResources (5), SaveResources (26), SaveIdleGame (66); the late collection runs a
// second SaveResources and SaveIdleGame, so changes made later in the frame are saved in it too.
// - The holder is loaded in the first frame, before any level (and so any inventory) exists; each
//   game scene loads it afresh from the store.
// - Inventories load in the run after they were made, and their loaded contents are written
//   straight back (unchanged) by the next SaveResources.
// - Loaded units are asked for as spawn requests that are already counted and land without a
//   flight; an odd remainder below one unit's worth is counted but not shown.
// - Save requests are merged: one write per SaveIdleGame run, whatever their number.
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"

namespace mh {

class ResourcesConfig;
class UnlockablesConfig;
class UpgradesConfig;
class WalletsFacade;

class LoadAndInitIdleGame : public engine::ecs::System {
 public:
  LoadAndInitIdleGame(const UnlockablesConfig& unlockables, const UpgradesConfig& upgrades,
                      const ResourcesConfig& resources)
      : _unlockablesConfig(&unlockables), _upgradesConfig(&upgrades), _resourcesConfig(&resources) {}

  void Init() override;
  void Run() override;

  [[nodiscard]] const UnlockablesConfig& GetUnlockablesConfig() const { return *_unlockablesConfig; }
  [[nodiscard]] const UpgradesConfig& GetUpgradesConfig() const { return *_upgradesConfig; }
  [[nodiscard]] const ResourcesConfig& GetResourcesConfig() const { return *_resourcesConfig; }

 private:
  const UnlockablesConfig* _unlockablesConfig;
  const UpgradesConfig* _upgradesConfig;
  const ResourcesConfig* _resourcesConfig;
};

class LoadInventories : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _toLoad = nullptr;
};

class RespawnLoadedResourcesInInventories : public engine::ecs::System {
 public:
  explicit RespawnLoadedResourcesInInventories(const ResourcesConfig& resources) : _resourcesConfig(&resources) {}
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

  [[nodiscard]] const ResourcesConfig& GetResourcesConfig() const { return *_resourcesConfig; }

 private:
  const ResourcesConfig* _resourcesConfig;
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _loaded = nullptr;
};

// Pays the first-launch money once. Without a wallets facade nothing is paid and the gift waits.
class FirstStartGiveResources : public engine::ecs::System {
 public:
  explicit FirstStartGiveResources(const ResourcesConfig& resources) : _resourcesConfig(&resources) {}
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

  [[nodiscard]] const ResourcesConfig& GetResourcesConfig() const { return *_resourcesConfig; }

 private:
  const ResourcesConfig* _resourcesConfig;
  engine::ecs::World* _world = nullptr;
  WalletsFacade* _wallets = nullptr;
};

class SaveResources : public engine::ecs::System {
 public:
  explicit SaveResources(const ResourcesConfig& resources) : _resourcesConfig(&resources) {}
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

  [[nodiscard]] const ResourcesConfig& GetResourcesConfig() const { return *_resourcesConfig; }

 private:
  const ResourcesConfig* _resourcesConfig;
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _updated = nullptr;
};

class SaveIdleGame : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  engine::ecs::Filter* _requests = nullptr;
};

// What the end of a won round does to the economy: empty inventories and fresh id counters for
// the next level, upgrades back to level 0, and a save. Remaining unlock costs are kept.
void ResetIdleGameForNextRound(engine::ecs::World& world);

}  // namespace mh
