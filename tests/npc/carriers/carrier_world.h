/*
 * Builds the entities that carrier and farm tests start from, on top of the economy fixture.
 * Carriers and storages are made through MakeHolder and then marked with the components that tell
 * them apart, while a deposit is put together by hand from a scene object and an entity. A test
 * sets up its entities, runs frames, and then reads the outcome through the two lookups at the
 * end, which turn a missing component into a plain value.
 */
#pragma once
// Carriers and farms through the game's frame (see economy/economy_world.h): carriers, storages,
// deposits and farms are scene objects spawned as levels spawn them. Carriers here have navigation
// data without an agent, so their requests become targets but nobody walks; the zones' moves are
// played by changing inventories directly.
#include <string>
#include <vector>

#include "defence/camp/camp_components.h"
#include "defence/config/camps_config.h"
#include "defence/mining/mining_components.h"
#include "defence/progress/player_progress.h"
#include "economy/economy_world.h"
#include "economy/zones/zone_components.h"
#include "guidance/farms/farm_components.h"
#include "guidance/farms/farm_scene_components.h"
#include "npc/carriers/carrier_components.h"
#include "npc/navigation/navigation_components.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace mh::carriers_test {

using economy_test::Holder;
using economy_test::HolderSetup;
using economy_test::kGold;
using economy_test::kIron;
using economy_test::kMoney;
using economy_test::kStone;
using engine::ecs::Entity;

class CarrierWorld : public economy_test::EconomyWorld {
 protected:
  explicit CarrierWorld(const std::string& upgrades = "[]") : EconomyWorld(0.5f, "[]", upgrades) {
    // Replaces the whole list with a single entry of -1. The progress data is reached through
    // PlayerProgress and not through the fixture, so levels left by an earlier test would
    // otherwise still be there.
    PlayerProgress::PlayerData.FarmsLevels.Levels.assign(1, -1);
  }

  // Accepts iron, gold and stone but not money. With a null parent no CarrierParentStorage is
  // added at all, so a carrier without a home lacks the component instead of holding a null entity
  // in it.
  Holder Carrier(const std::string& name, int capacity, Entity parent = Entity::Null(), engine::Vec3 at = {}) {
    Holder h = MakeHolder(HolderSetup(name).At(at).Capacity(capacity).Types({kIron, kGold, kStone}));
    world.Add<CarrierTag>(h.entity);
    world.Add<Navigation>(h.entity);
    if (!parent.IsNull()) world.Add<CarrierParentStorage>(h.entity).StorageEntity = parent;
    return h;
  }
  // Each tag type given is added to the entity: Storage<A, B>(...) adds A and B, and with no tags
  // the fold does nothing.
  template <class... Tags>
  Holder Storage(const std::string& name, std::vector<int> types, int capacity = -1) {
    Holder h = MakeHolder(HolderSetup(name).Types(std::move(types)).Capacity(capacity));
    (world.Add<Tags>(h.entity), ...);
    return h;
  }
  Entity Deposit(engine::Vec3 at, ResourcesType type = ResourcesType::Iron) {
    engine::SceneObject& object = engine.CreateObject("deposit");
    object.GetTransform().SetPosition(at);
    const Entity e = world.NewEntity();
    SceneView& view = world.Add<SceneView>(e);
    view.SceneObject = &object;
    view.SceneTransform = &object.GetTransform();
    world.Add<Mineable>(e).Type = type;
    return e;
  }
  // Gives Null when no target is set. The handle isn't checked for life, so a target deleted since
  // then is still returned.
  [[nodiscard]] Entity TargetOf(const Holder& carrier) {
    const MovementTarget* target = world.TryGet<MovementTarget>(carrier.entity);
    return target ? target->TargetEntity : Entity::Null();
  }
  // -1 stands for no gather task, so a test can compare with one number in both cases.
  [[nodiscard]] int GatherType(const Holder& carrier) {
    const CarrierHasGatherTask* task = world.TryGet<CarrierHasGatherTask>(carrier.entity);
    return task ? task->ResourceTypeId : -1;
  }
};

}  // namespace mh::carriers_test
