// In the real game scene: a unit given to the player's character flies onto the stack on its back.
#include <gtest/gtest.h>

#include "economy/resources/interactor_tags.h"
#include "economy/resources/inventory.h"
#include "economy/resources/resource_storage.h"
#include "economy/resources/resource_unit.h"
#include "economy/transfer/transfer_components.h"
#include "frame/views/scene_view.h"
#include "platform/scene/engine.h"
#include "support/game_scene.h"

namespace mh::game_scene_flight_test {

using engine::ecs::Entity;

// Loads the real scene, hands the player one iron from a giver made on the spot, and follows the
// unit until it rests in a cell of the player's stack. The counters are checked after a single
// frame and the unit's place only after the flight, because the amount moves before the unit
// arrives.
TEST(GameSceneFlight, AUnitGivenToThePlayerLandsOnTheStackOnItsBack) {
  testsupport::GameScene game;
  ASSERT_TRUE(game.Run());
  engine::ecs::World& world = *game.Runner()->World();
  auto& players = world.Filter<PlayerInteractorTag, ResourceInventory>().End();
  // Stops at the first frame with a player and gives up after 600, so a level that never loads
  // fails the assertion below instead of hanging.
  for (int i = 0; i < 600 && players.Empty(); ++i) game.Frames(1);  // the level streams in
  ASSERT_EQ(players.Count(), 1u) << "the level has no player with an inventory";
  const Entity player = players.First();
  InventoryComponent& inventory = *world.Get<ResourceInventory>(player).InventoryComponent;
  ASSERT_TRUE(world.Has<ResourceStorage>(player));
  ASSERT_TRUE(world.Has<ResourceStorageVisualization>(player));
  // Compared against later, so the test does not depend on the player starting empty.
  const int ironBefore = inventory.ResourceAmountOfType(0);

  // A giver next to the player that shows no units of its own.
  engine::SceneObject& giverObject = game.engine.CreateObject("Giver");
  giverObject.GetTransform().SetPosition(world.Get<SceneView>(player).SceneTransform->Position() +
                                         engine::Vec3{3, 0, 0});
  auto& giver = giverObject.AddComponent<InventoryComponent>();
  // Sharing the player's config gives type 0 the same meaning at both ends.
  giver.resourcesConfig = inventory.resourcesConfig;
  giver.resourceTypeIdsOfWhatInventoryCanStore = {0};
  giver.Bind(world.NewEntity(), world);
  giver.AddResource(0, 1);
  world.Add<TransferResourceSignal>(world.NewEntity()).Transfers.emplace_back(giver.Entity(), player, 0);

  game.Frames(1);
  EXPECT_EQ(inventory.ResourceAmountOfType(0), ironBefore + 1);  // counted at once
  EXPECT_EQ(giver.ResourceAmountOfType(0), 0);
  auto& flying = world.Filter<ResourceUnit, FlyingToDestination>().End();
  ASSERT_EQ(flying.Count(), 1u);
  const Entity unit = flying.First();

  const float flightTime = inventory.resourcesConfig->resourceFlightTime;
  // The cast drops a part frame and the three extra frames make up for it: a flight of 0.5 s would
  // run 33 frames.
  game.Frames(static_cast<int>(flightTime * 60.f) + 3);
  ASSERT_TRUE(world.IsAlive(unit));
  EXPECT_FALSE(world.Has<FlyingToDestination>(unit));
  EXPECT_FALSE(world.Has<ResourceTargetReceiver>(unit));
  const engine::Transform* cell = world.Get<SceneView>(unit).SceneTransform->Parent();
  ASSERT_NE(cell, nullptr);
  // rfind from position 0 is a prefix test, as the cell's name goes on after this part.
  EXPECT_EQ(cell->Object().Name().rfind("pileStorageCell", 0), 0u) << cell->Object().Name();
  ASSERT_NE(cell->Parent(), nullptr);
  EXPECT_EQ(cell->Parent()->Object().Name().rfind("StackPile", 0), 0u);
  // Cell and pile names alone could match another holder's stack; the ancestry ties this one to
  // the player.
  EXPECT_TRUE(cell->IsChildOf(world.Get<SceneView>(player).SceneTransform->Object().GetTransform()));
}

}  // namespace mh::game_scene_flight_test
