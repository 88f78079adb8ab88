// Mining in the real game scene: the player standing before the nearest iron deposit wears it down
// swing by swing through its stages, the units it drops fly onto the player's stack and are
// counted, and the mined-out deposit is whole again after its cooldown; while it is mined out the
// player walks over its place.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "defence/health/health.h"
#include "defence/mining/mining_components.h"
#include "defence/player/joystick_pilot.h"
#include "economy/resources/interactor_tags.h"
#include "economy/resources/inventory.h"
#include "economy/resources/resource_storage.h"
#include "economy/resources/resource_unit.h"
#include "economy/resources/resources_config.h"
#include "frame/states/game_states.h"
#include "frame/views/scene_view.h"
#include "npc/navigation/navigation_components.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "support/game_scene.h"

namespace mh::mining_test {

using engine::ecs::Entity;

TEST(MiningGame, ThePlayerBeforeTheNearestIronDepositMinesItOutCarriesTheIronAndTheDepositGrowsBack) {
  testsupport::GameScene game;
  ASSERT_TRUE(game.Run());
  engine::ecs::World& world = *game.Runner()->World();
  auto& players = world.Filter<PlayerInteractorTag, Navigation, SceneView, ResourceInventory>().End();
  for (int i = 0; i < 200 && players.Empty(); ++i) game.Frames(1);
  ASSERT_EQ(players.Count(), 1u) << "the level's player";
  const Entity player = players.First();
  game.Frames(2);  // the level's loading systems have run
  ASSERT_TRUE(world.Has<MiningData>(player)) << "given by the player's loading";

  // The nearest iron deposit.
  engine::Transform& body = *world.Get<SceneView>(player).SceneTransform;
  const engine::Vec3 start = body.Position();
  Entity deposit = Entity::Null();
  float best = std::numeric_limits<float>::max();
  for (Entity e : world.Filter<Mineable, Health, SceneView>().End()) {
    if (world.Get<Mineable>(e).Type != ResourcesType::Iron) continue;
    const float d = (world.Get<SceneView>(e).SceneTransform->Position() - start).SqrLength();
    if (d < best) best = d, deposit = e;
  }
  ASSERT_FALSE(deposit.IsNull());
  const float full = world.Get<Health>(deposit).MaxHealth;
  ASSERT_GT(full, 0.f);
  EXPECT_FLOAT_EQ(world.Get<Health>(deposit).CurrentHealth(), full);

  // Play, and stand 2 m before the deposit (on its side towards the camp), facing it.
  StateFactory::CreateState<GamePlayState>(world);
  const engine::Vec3 target = world.Get<SceneView>(deposit).SceneTransform->Position();
  const engine::Vec3 towards = engine::Vec3{target.x - start.x, 0, target.z - start.z}.Normalized();
  auto* agent = world.Get<Navigation>(player).Agent.Get();
  ASSERT_NE(agent, nullptr);
  ASSERT_TRUE(agent->Agent()->Warp(target - towards * 2.f));
  agent->SetForward(towards);
  agent->SyncTransform();

  std::vector<float> healths;
  std::vector<int> stages;
  InventoryComponent& inventory = *world.Get<ResourceInventory>(player).InventoryComponent;
  const int ironBefore = inventory.ResourceAmountOfType(0);
  for (int frame = 0; frame < 60 * 12 && !world.Has<MineableRespawnTag>(deposit); ++frame) {
    game.Frames(1);
    const float h = world.Get<Health>(deposit).CurrentHealth();
    if (healths.empty() || healths.back() != h) healths.push_back(h);
    const int stage = world.Get<Mineable>(deposit).DestructionStage;
    if (stages.empty() || stages.back() != stage) stages.push_back(stage);
  }
  ASSERT_TRUE(world.Has<MineableRespawnTag>(deposit)) << "mined out";
  EXPECT_GT(healths.size(), 3u) << "swing by swing";
  for (std::size_t i = 1; i < healths.size(); ++i) EXPECT_LT(healths[i], healths[i - 1]);
  EXPECT_EQ(healths.back(), 0.f);
  EXPECT_EQ(stages, (std::vector<int>{0, 1, 2, 3})) << "broken in stages";

  // The drops are picked up: counted at once, stacked, and flown into their cells.
  auto& resources = world.Filter<ResourceUnit, SceneView>().End();
  game.Frames(120);
  const int carried = inventory.ResourceAmountOfType(0) - ironBefore;
  EXPECT_EQ(carried, 6) << "the iron of three broken stages";
  auto* stack = world.Get<ResourceStorage>(player).Get();
  ASSERT_NE(stack, nullptr);
  EXPECT_EQ(stack->ResourceAmountOfType(0), inventory.ResourceAmountOfType(0)) << "every counted unit is stacked";
  int onPlayer = 0;
  for (Entity unit : resources) {
    const engine::Transform* t = world.Get<SceneView>(unit).SceneTransform;
    while (t && t != &body) t = t->Parent();
    onPlayer += t == &body;
  }
  EXPECT_EQ(onPlayer, stack->ResourceCount()) << "landed in the player's piles";

  // Whole again once its cooldown has run (counted from the breaking hit), at the frame it regrows.
  const auto& config = game.engine.Assets().Load<ResourcesConfig>("config/resources_config.json");
  const float cooldown = config.GetMineableParameters(0)->respawnCooldown;
  int waited = 120;
  for (; waited < 60 * 60 && world.Has<MineableRespawnTag>(deposit); ++waited) game.Frames(1);
  EXPECT_FALSE(world.Has<MineableRespawnTag>(deposit));
  EXPECT_NEAR(waited / 60.f, cooldown, 3 / 60.f);
  EXPECT_EQ(world.Get<Mineable>(deposit).DestructionStage, 0);
  EXPECT_FLOAT_EQ(world.Get<Health>(deposit).CurrentHealth(), full);
}

// The iron deposit nearest to `from`.
Entity NearestIron(engine::ecs::World& world, engine::Vec3 from) {
  Entity deposit = Entity::Null();
  float best = std::numeric_limits<float>::max();
  for (Entity e : world.Filter<Mineable, Health, SceneView>().End()) {
    if (world.Get<Mineable>(e).Type != ResourcesType::Iron) continue;
    const float d = (world.Get<SceneView>(e).SceneTransform->Position() - from).SqrLength();
    if (d < best) best = d, deposit = e;
  }
  return deposit;
}

TEST(MiningGame, ThePlayerWalksOverTheMinedOutDepositsPlace) {
  testsupport::GameScene game;
  testsupport::JoystickPilot pilot(game);
  ASSERT_TRUE(pilot.StartPlaying());
  engine::ecs::World& world = pilot.World();
  const Entity deposit = NearestIron(world, pilot.Position());
  ASSERT_FALSE(deposit.IsNull());
  const engine::Vec3 rock = world.Get<SceneView>(deposit).SceneTransform->Position();
  const engine::Vec3 start = pilot.Position();
  const engine::Vec3 towards = engine::Vec3{rock.x - start.x, 0, rock.z - start.z}.Normalized();

  // Walk up to it, turn to it (its rock stops the push) and mine it out.
  engine::Vec3 before;
  ASSERT_TRUE(pilot.Grid().SamplePosition(rock - towards * 2.f, 1.f, before));
  ASSERT_TRUE(pilot.WalkTo(before));
  pilot.Push(towards, 3);
  for (int frame = 0; frame < 60 * 15 && !world.Has<MineableRespawnTag>(deposit); ++frame) game.Frames(1);
  ASSERT_TRUE(world.Has<MineableRespawnTag>(deposit)) << "mined out";
  const engine::Vec3 standing = pilot.Position();
  EXPECT_LT(engine::Dot(rock - standing, towards), 2.5f) << "it stood before the rock";

  // Pushed on across the rubble for 1.5 s at 5 m/s: past the deposit's middle, long before it
  // grows back.
  pilot.Push(towards, 90);
  const float beyond = engine::Dot(pilot.Position() - rock, towards);
  EXPECT_GT(beyond, 2.f) << "stopped " << -beyond << " m before the deposit's middle";
  EXPECT_TRUE(world.Has<MineableRespawnTag>(deposit));
}

}  // namespace mh::mining_test
