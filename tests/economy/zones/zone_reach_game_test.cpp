// Every floor zone of every level can be stood in: its trigger holds walkable ground that the
// player can reach from where it starts (the level's content), and in the real game the player,
// steered there with the joystick, is listed as interacting with each zone in turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "defence/player/joystick_pilot.h"
#include "economy/physics/trigger_exit.h"
#include "economy/zones/interactive_zone_template.h"
#include "economy/zones/zone_components.h"
#include "composition/game_content.h"
#include "frame/views/scene_view.h"
#include "platform/host/engine_content.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/collider.h"
#include "platform/prefs/store.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "frame/states/level_components.h"
#include "screens/levels/progression_info.h"
#include "support/game_scene.h"

namespace mh::zones_test {
namespace {

using engine::Vec3;

// The walkable cell centres inside a trigger's floor, nearest its middle first.
std::vector<Vec3> StandingPoints(const engine::navigation::NavGrid& grid, const engine::physics::Aabb& trigger) {
  const auto& s = grid.Settings();
  const Vec3 middle = (trigger.min + trigger.max) * 0.5f;
  std::vector<Vec3> points;
  for (int col = 0; col < grid.Columns(); ++col)
    for (int row = 0; row < grid.Rows(); ++row) {
      const Vec3 p{s.min.x + (static_cast<float>(col) + 0.5f) * s.cellSize, grid.GroundHeight(),
                   s.min.z + (static_cast<float>(row) + 0.5f) * s.cellSize};
      if (trigger.Contains(p) && grid.IsCellWalkable(col, row)) points.push_back(p);
    }
  std::sort(points.begin(), points.end(),
            [&](Vec3 a, Vec3 b) { return (a - middle).SqrLength() < (b - middle).SqrLength(); });
  return points;
}

// The nearest-to-the-middle point of `points` that a walk from `from` reaches, if any.
bool ReachablePoint(const engine::navigation::NavGrid& grid, Vec3 from, const std::vector<Vec3>& points, Vec3& out) {
  std::vector<Vec3> corners;
  for (const Vec3& p : points)
    if (grid.FindPath(from, p, corners)) return out = p, true;
  return false;
}

const engine::physics::Collider* TriggerOf(const engine::SceneObject& object) {
  for (const engine::physics::Collider* c : object.GetComponents<engine::physics::Collider>())
    if (c->isTrigger) return c;
  return nullptr;
}

class ZoneReach : public ::testing::TestWithParam<int> {
 protected:
  [[nodiscard]] std::string Level() const { return GetParam() == 0 ? "levels/level_01.json" : "levels/level_02.json"; }
};

TEST_P(ZoneReach, EveryZoneTriggerHoldsWalkableGroundThePlayerCanReach) {
  engine::Engine engine{{MURKHOLD_ASSETS_DIR, 1}};
  engine::RegisterEngineContent(engine.Registry());
  RegisterGameContent(engine.Registry());
  engine.ReadBuildSettings();
  engine.Instantiate(engine.Assets().Load<engine::content::Template>(Level()));  // bakes its surface
  const auto& grid = engine.Extension<engine::navigation::NavigationWorld>().Grid();
  const engine::SceneObject* player = nullptr;
  std::vector<const engine::SceneObject*> zones;
  for (const engine::SceneObject* object : engine.AllObjects()) {
    if (object->Name() == "Player") player = object;
    if (object->GetComponent<InteractiveZoneTemplate>()) zones.push_back(object);
  }
  ASSERT_NE(player, nullptr);
  ASSERT_EQ(zones.size(), 7u) << "four turret slots, the farm, the upgrade store and the quarry's unlockable";
  for (const engine::SceneObject* zone : zones) {
    const engine::physics::Collider* trigger = TriggerOf(*zone);
    ASSERT_NE(trigger, nullptr) << zone->Name();
    const std::vector<Vec3> points = StandingPoints(grid, trigger->Bounds());
    EXPECT_FALSE(points.empty()) << zone->Name() << ": its obstacle covers its whole trigger";
    Vec3 reached;
    EXPECT_TRUE(ReachablePoint(grid, player->GetTransform().Position(), points, reached))
        << zone->Name() << ": no walk from the player's start ends inside it";
  }
}

TEST_P(ZoneReach, ThePlayerSteeredIntoEachZoneIsListedThere) {
  testsupport::GameScene game;
  game.engine.Prefs().SetInt(ProgressionInfo::CURRENT_LEVEL_SAVE_KEY, GetParam());
  testsupport::JoystickPilot pilot(game);
  ASSERT_TRUE(pilot.StartPlaying());
  engine::ecs::World& world = pilot.World();
  std::vector<std::string> spawned;
  for (engine::ecs::Entity e : world.Filter<StreamedLevelAsset, AssetSpawnedTag>().End())
    spawned.push_back(world.Get<StreamedLevelAsset>(e).TargetAddres);
  ASSERT_EQ(spawned, std::vector<std::string>{Level()}) << "the stored level number picks the level";
  auto& zones = world.Filter<InteractiveZone, CurrentlyInteractingList, SceneView, ColliderComponent>().End();
  const std::vector<engine::ecs::Entity> order(zones.Entities().begin(), zones.Entities().end());
  ASSERT_EQ(order.size(), 7u);
  std::vector<std::string> names, listedIn;
  for (engine::ecs::Entity zone : order) {
    const std::string name = world.Get<SceneView>(zone).SceneObject->Name();
    names.push_back(name);
    const engine::physics::Collider* trigger = world.Get<ColliderComponent>(zone).OwnCollider.Get();
    ASSERT_NE(trigger, nullptr) << name;
    // Where inside it a walk ends, nearest its middle; with none, the walk heads for the middle
    // and ends where the ground stops it.
    Vec3 target = trigger->Bounds().Center();
    (void)ReachablePoint(pilot.Grid(), pilot.Position(), StandingPoints(pilot.Grid(), trigger->Bounds()), target);
    target.y = pilot.Grid().GroundHeight();
    const bool arrived = pilot.WalkTo(target);
    EXPECT_TRUE(arrived) << name << ": the walk stopped at " << pilot.Position().x << ", " << pilot.Position().z;
    // Standing still, as the store asks; on a turret slot past its activation delay, while which
    // the slot takes nothing.
    game.Frames(name.rfind("TurretSlot", 0) == 0 ? 100 : 10);
    const auto& listed = world.Get<CurrentlyInteractingList>(zone).Interactors;
    if (std::find(listed.begin(), listed.end(), pilot.Player()) != listed.end()) listedIn.push_back(name);
  }
  EXPECT_EQ(listedIn, names);
}

INSTANTIATE_TEST_SUITE_P(Levels, ZoneReach, ::testing::Values(0, 1),
                         [](const auto& info) { return "Level0" + std::to_string(info.param + 1); });

}  // namespace
}  // namespace mh::zones_test
