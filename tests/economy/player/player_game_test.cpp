// The player and the joystick switch in the real game scene: the level brings the character
// with its entity and bakes the walkable surface with the level's obstacles; a joystick signal
// raised by a per-frame system reaches the switch in the late collection.
#include <gtest/gtest.h>

#include "economy/player/toggle_joystick_signal.h"
#include "economy/resources/interactor_tags.h"
#include "frame/physics/physics_listeners.h"
#include "frame/views/scene_view.h"
#include "npc/navigation/navigation_components.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "services/input/joystick_config.h"
#include "services/input/joystick_system.h"
#include "support/game_scene.h"

namespace mh {
namespace {

const JoystickConfig* TheJoystickConfig(testsupport::GameScene& game) {
  const engine::ecs::SystemCollection* joystick = game.Find("JoystickSystems");
  if (!joystick) return nullptr;
  for (const auto& system : joystick->Systems())
    if (auto* s = dynamic_cast<const JoystickSystem*>(system.get())) return &s->Config();
  return nullptr;
}

TEST(PlayerGameTest, TheLevelBringsThePlayerAndBakesItsSurfaceWithObstacles) {
  testsupport::GameScene game;
  ASSERT_TRUE(game.Run());
  engine::ecs::World& world = *game.Runner()->World();
  auto& players = world.Filter<PlayerInteractorTag, ZoneInteractorTag, Navigation, RigidbodyComponent, SceneView>().End();
  for (int i = 0; i < 120 && players.Empty(); ++i) game.Frames(1);
  ASSERT_EQ(players.Count(), 1u) << "the level's player";
  const engine::ecs::Entity player = players.First();
  const Navigation& navigation = world.Get<Navigation>(player);
  ASSERT_TRUE(navigation.Agent);
  EXPECT_EQ(navigation.MaxSpeedWithoutUpgrades, 5.f);
  EXPECT_EQ(navigation.MinSpeedWithoutUpgrades, 3.5f);
  EXPECT_EQ(navigation.Agent->Agent()->speed, 5.f) << "the agent starts at the top speed";
  EXPECT_EQ(world.Get<SceneView>(player).SceneObject->Name(), "Player");
  EXPECT_TRUE(world.Get<RigidbodyComponent>(player).Body->isKinematic);

  const auto& grid = game.engine.Extension<engine::navigation::NavigationWorld>().Grid();
  EXPECT_NEAR(grid.Settings().min.z, -40.f, 1e-3f) << "the ground's rectangle";
  EXPECT_NEAR(grid.Settings().agentRadius, 0.4f, 1e-6f);
  EXPECT_FALSE(grid.IsWalkable({0, 0, -14})) << "the gate";
  EXPECT_TRUE(grid.IsWalkable({0, 0, -22})) << "the camp's middle";
  EXPECT_TRUE(navigation.Agent->IsOnNavMesh());
}

TEST(PlayerGameTest, AJoystickSignalOfThePerFrameCollectionReachesTheLateSwitch) {
  testsupport::GameScene game;
  ASSERT_TRUE(game.Run());
  game.Frames(1);
  const JoystickConfig* config = TheJoystickConfig(game);
  ASSERT_NE(config, nullptr);
  ASSERT_TRUE(config->isEnabled);
  engine::ecs::World& world = *game.Runner()->World();
  // Raised before the frame, as any per-frame system's request is for the late collection.
  world.Add<ToggleJoystickSignal>(world.NewEntity()).IsEnabled = false;
  game.Frames(1);
  EXPECT_FALSE(config->isEnabled);
  EXPECT_TRUE(world.Filter<ToggleJoystickSignal>().End().Empty()) << "removed at the end of the late collection";
  world.Add<ToggleJoystickSignal>(world.NewEntity()).IsEnabled = true;
  game.Frames(1);
  EXPECT_TRUE(config->isEnabled);
}

}  // namespace
}  // namespace mh
