// The real game's turret slots: paying a slot's whole price builds it and each further price
// raises it, through the camp's level table; the top level keeps what was paid and takes no more;
// a level past the slot's looks shows the last look with one error; only the player's presence
// starts or resets a slot's activation.
#include <gtest/gtest.h>

#include "defence/camp/camp_components.h"
#include "defence/config/camps_config.h"
#include "defence/enemies/enemy_components.h"
#include "defence/progress/player_progress.h"
#include "defence/shooting/shooting_components.h"
#include "defence/turrets/turret_components.h"
#include "defence/turrets/turret_scene_components.h"
#include "economy/physics/trigger_exit.h"
#include "economy/resources/interactor_tags.h"
#include "economy/resources/inventory.h"
#include "economy/zones/zone_components.h"
#include "frame/physics/physics_signals.h"
#include "frame/states/game_states.h"
#include "platform/content/asset_database.h"
#include "platform/log/log.h"
#include "platform/prefs/memory_store.h"
#include "platform/scene/scene_object.h"
#include "support/game_scene.h"

namespace mh {
namespace {

using engine::ecs::Entity;

// Tests the turret slots in the running game by writing state straight into the world: Pay() fills
// a slot's inventory, and trigger components are set by hand in place of real contacts. A
// following game.Frames(1) lets the game's systems react, after which the tests read the slot's
// components, its inventory limits and the static PlayerProgress::PlayerData. Slot() runs the
// game, so it must come before the other helpers. The memory store is set before that, so each
// test starts with no saved progress.
class TurretGame : public ::testing::Test {
 protected:
  TurretGame() { game.engine.SetPrefs(std::make_unique<engine::prefs::MemoryStore>()); }

  engine::ecs::World& World() { return *game.Runner()->World(); }
  // Loaded from the game's own assets, so damages and payments follow the table. The limits
  // written as plain numbers in the first test do not, and must be changed along with it.
  const CampsConfig& Config() { return game.engine.Assets().Load<CampsConfig>("config/camps_config.json"); }

  // Runs until the level stands, enters play and gives slot 0.
  Entity Slot() {
    if (!game.Run()) return Entity::Null();
    // Steps one frame at a time, up to 120, until slot 0 has its id and inventory, and gives the
    // null entity if it never does.
    for (int frame = 0; frame < 120; ++frame) {
      for (Entity e : World().Filter<Turret, BuildingId, ResourceInventory>().End())
        if (World().Get<BuildingId>(e).Id == 0) {
          game.Frames(2);
          StateFactory::CreateState<GamePlayState>(World());
          game.Frames(2);
          // Leaves both loops at once, so the filter is not walked further after the frames above
          // have changed the world.
          return e;
        }
      game.Frames(1);
    }
    return Entity::Null();
  }
  // The slot must come from Slot(), whose filter makes sure that it has a ResourceInventory.
  InventoryComponent& Inventory(Entity slot) { return *World().Get<ResourceInventory>(slot).InventoryComponent.Get(); }
  // Pays the level's whole price into the slot at once.
  void Pay(Entity slot, int level) {
    // The price of reaching a level stands in that level's own entry, so level 0 is what an empty
    // slot (level -1) pays to be built.
    for (const ResourceAmount& price : Config().Turrets.Parameters[static_cast<std::size_t>(level)].Resources)
      Inventory(slot).AddResource(price.ResourceId, price.Amount);
  }
  // The most of this type the slot will hold for its next level; 0 means the type is not asked
  // for.
  int Limit(Entity slot, int type) { return Inventory(slot).GetTypeLimit(type); }
  Entity Player() {
    for (Entity e : World().Filter<PlayerInteractorTag>().End()) return e;
    return Entity::Null();
  }

  testsupport::GameScene game;
};

TEST_F(TurretGame, APaidSlotIsBuiltAtLevelZeroAndEachFurtherPriceRaisesIt) {
  const Entity slot = Slot();
  ASSERT_FALSE(slot.IsNull());
  engine::ecs::World& world = World();
  EXPECT_EQ(PlayerProgress::PlayerData.TurretsLevels.GetLevel(0), -1);
  EXPECT_FALSE(world.Has<CanShootTag>(slot)) << "an empty slot does not shoot";
  EXPECT_EQ(Limit(slot, 0), 20) << "it asks level 0's price";
  EXPECT_EQ(Limit(slot, 1), 0);

  Pay(slot, 0);
  game.Frames(1);
  EXPECT_EQ(PlayerProgress::PlayerData.TurretsLevels.GetLevel(0), 0);
  EXPECT_TRUE(world.Has<CanShootTag>(slot));
  EXPECT_TRUE(world.Has<OpenedBuildingTag>(slot));
  EXPECT_FLOAT_EQ(world.Get<ShootingUnit>(slot).ShootingData.Damage,
                  Config().Turrets.Parameters[0].TurretShootingData.Damage);
  EXPECT_EQ(world.Get<TurretVisual>(slot).Component->ShownLevel(), 0);
  EXPECT_TRUE(world.Has<ActivationTimer>(slot)) << "it pauses after the level-up";
  EXPECT_TRUE(world.Has<LockedInteractiveZoneTag>(slot));
  // Left in the inventory, these 20 would count towards the 40 asked next.
  EXPECT_EQ(Inventory(slot).ResourcesAmount(), 0) << "the price is spent";
  EXPECT_EQ(Limit(slot, 0), 40) << "and it asks level 1's";
  EXPECT_EQ(Limit(slot, 1), 10);
  EXPECT_EQ(Limit(slot, 2), 0);

  // The slot is still locked after its level-up, but a payment put straight into the inventory
  // counts all the same.
  Pay(slot, 1);
  game.Frames(1);
  EXPECT_EQ(PlayerProgress::PlayerData.TurretsLevels.GetLevel(0), 1);
  EXPECT_FLOAT_EQ(world.Get<ShootingUnit>(slot).ShootingData.Damage,
                  Config().Turrets.Parameters[1].TurretShootingData.Damage);
  EXPECT_EQ(world.Get<TurretVisual>(slot).Component->ShownLevel(), 1);
  EXPECT_EQ(Limit(slot, 0), 60);
  EXPECT_EQ(Limit(slot, 1), 25);
}

TEST_F(TurretGame, TheTopLevelKeepsWhatWasPaidAndTakesNothingMore) {
  const Entity slot = Slot();
  ASSERT_FALSE(slot.IsNull());
  // Levels count from 0, so a table of three entries has its top level at 2.
  const int top = static_cast<int>(Config().Turrets.Parameters.size()) - 1;
  for (int level = 0; level <= top; ++level) {
    Pay(slot, level);
    // A frame after each payment lets the slot spend it and take the next level's limits before
    // more is added.
    game.Frames(1);
  }
  EXPECT_EQ(PlayerProgress::PlayerData.TurretsLevels.GetLevel(0), top);
  int paid = 0;
  for (const ResourceAmount& price : Config().Turrets.Parameters[static_cast<std::size_t>(top)].Resources)
    paid += price.Amount;
  EXPECT_EQ(Inventory(slot).ResourcesAmount(), paid) << "the last price stays on the pad";
  for (int type : {0, 1, 2}) EXPECT_FALSE(Inventory(slot).HasSpaceFor(type, 1)) << "no room for type " << type;
  // A further change of its contents raises nothing.
  Inventory(slot).AddResource(0, -1);
  // Taking one unit out and putting it back completes the full price again, a change that below
  // the top would raise the slot.
  Inventory(slot).AddResource(0, 1);
  game.Frames(1);
  EXPECT_EQ(PlayerProgress::PlayerData.TurretsLevels.GetLevel(0), top);
}

TEST_F(TurretGame, ALevelPastTheSlotsLooksLogsOnceAndShowsTheLastLook) {
  const Entity slot = Slot();
  ASSERT_FALSE(slot.IsNull());
  TurretVisualComponent* visual = World().Get<TurretVisual>(slot).Component.Get();
  ASSERT_NE(visual, nullptr);
  const int looks = static_cast<int>(visual->_levelVisuals.size());
  ASSERT_GT(looks, 0);
  // Capturing starts only here, so messages logged while the scene loaded are not counted.
  engine::log::ScopedLogCapture log;
  // Well past the end: with three looks this asks for level 5, while the last index is 2. The look
  // at index 2 must be the only one shown.
  visual->SetLevelVisual(looks + 2);
  EXPECT_EQ(log.Count("TURRETS: visuals amount less than turrets levels"), 1);
  for (int i = 0; i < looks; ++i)
    EXPECT_EQ(visual->_levelVisuals[static_cast<std::size_t>(i)].Gun->ActiveSelf(), i == looks - 1) << i;
  // The entity must turn the gun that is shown; a reference to another look's gun would turn a
  // hidden one.
  EXPECT_EQ(World().Get<RotationObject>(slot).Transform, visual->_levelVisuals.back().Gun) << "its gun turns";
}

TEST_F(TurretGame, OnlyThePlayerStartsOrResetsASlotsActivation) {
  const Entity slot = Slot();
  ASSERT_FALSE(slot.IsNull());
  engine::ecs::World& world = World();
  ASSERT_TRUE(world.Has<InSafeZoneTag>(slot)) << "the slot stands in the camp's light";
  const Entity stranger = world.NewEntity();
  world.Add<Enemy>(stranger);
  // Set by hand, as if the stranger had just entered the pad. GetOrAdd also works when the slot
  // already carries the component.
  world.GetOrAdd<Triggered>(slot).Others = {stranger};
  game.Frames(1);
  EXPECT_FALSE(world.Has<ActivationTimer>(slot)) << "an enemy crossing the pad starts nothing";

  const Entity player = Player();
  ASSERT_FALSE(player.IsNull());
  // The player stands second in the list, so a check of the first entry alone would miss it.
  world.GetOrAdd<Triggered>(slot).Others = {stranger, player};
  game.Frames(1);
  ASSERT_TRUE(world.Has<ActivationTimer>(slot)) << "the player does, though it arrived with another";
  // The player has not left, so the running timer must stay.
  world.GetOrAdd<TriggerExit>(slot).Other = stranger;
  game.Frames(1);
  EXPECT_TRUE(world.Has<ActivationTimer>(slot)) << "another leaving resets nothing";
  world.GetOrAdd<TriggerExit>(slot).Other = player;
  game.Frames(1);
  EXPECT_FALSE(world.Has<ActivationTimer>(slot)) << "the player leaving resets it";
  // A timer that had run out would be gone too; the missing tag shows that the activation was
  // reset, not completed.
  EXPECT_FALSE(world.Has<ActivatedTag>(slot));
}

}  // namespace
}  // namespace mh
