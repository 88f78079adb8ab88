// The player's resource counters on the game-play screen, in the real game scene: they follow the
// player's inventory (held before the HUD existed, and every change after), a type never held has
// no counter, and the counters stand under the screen's resources panel.
#include <gtest/gtest.h>

#include "screens/hud/player_resources_ui.h"
#include "economy/resources/interactor_tags.h"
#include "economy/resources/inventory.h"
#include "frame/states/game_states.h"
#include "platform/content/asset_database.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/hud/simple_counter.h"
#include "support/game_scene.h"

namespace mh::player_resources_ui_test {

using engine::ecs::Entity;

std::string CounterText(const ResourcesCounter& row, int type) {
  const SimpleCounter* counter = row.Find(type);
  return counter && counter->CounterText() ? counter->CounterText()->text : "<none>";
}

TEST(PlayerResourcesUIGame, TheCountersFollowThePlayersInventory) {
  testsupport::GameScene game;
  ASSERT_TRUE(game.Run());
  engine::ecs::World& world = *game.Runner()->World();
  auto& players = world.Filter<PlayerInteractorTag, ResourceInventory>().End();
  for (int i = 0; i < 200 && players.Empty(); ++i) game.Frames(1);
  ASSERT_EQ(players.Count(), 1u) << "the level's player";
  InventoryComponent& inventory = *world.Get<ResourceInventory>(players.First()).InventoryComponent;
  game.Frames(2);

  // Held before the game-play screen exists: the HUD shows it once it is made.
  auto& views = world.Filter<PlayerResourcesView>().End();
  ASSERT_TRUE(views.Empty()) << "the start screen has no resource counters";
  inventory.AddResource(0, 3);
  game.Frames(2);
  StateFactory::CreateState<GamePlayState>(world);
  for (int i = 0; i < 120 && views.Empty(); ++i) game.Frames(1);
  ASSERT_EQ(views.Count(), 1u) << "the game-play screen's row";
  game.Frames(2);
  const PlayerResourcesUI* ui = world.Get<PlayerResourcesView>(views.First()).View.Get();
  ASSERT_NE(ui, nullptr);
  const ResourcesCounter& row = *ui->Counters();
  EXPECT_EQ(CounterText(row, 0), "3");
  EXPECT_EQ(row.Find(1), nullptr) << "gold was never held";
  EXPECT_EQ(row.Find(2), nullptr) << "crystal was never held";

  const SimpleCounter& iron = *row.Find(0);
  EXPECT_TRUE(iron.Owner().ActiveInHierarchy());
  EXPECT_TRUE(iron.GetTransform().IsChildOf(ui->GetTransform())) << "under the resources panel";
  // On screen, at the top left, clear of the wallet counter at the top right.
  const engine::ui::Rect screen = engine::ui::ScreenRectOf(ui->GetTransform().Parent()->Object());
  const engine::ui::Rect rect = engine::ui::ScreenRectOf(iron.Owner());
  EXPECT_GE(rect.min.x, screen.min.x);
  EXPECT_LE(rect.Max().y, screen.Max().y);
  EXPECT_LT(rect.Max().x, screen.min.x + screen.size.x / 2);
  EXPECT_GT(rect.min.y, screen.min.y + screen.size.y * 0.8f);

  // Every change after.
  inventory.AddResource(0, 4);
  game.Frames(1);
  EXPECT_EQ(CounterText(row, 0), "7");
  inventory.AddResource(2, 2);
  game.Frames(1);
  EXPECT_EQ(CounterText(row, 2), "2");
  EXPECT_EQ(row.Order(), (std::vector<int>{0, 2})) << "in the order the types were first held";
  inventory.AddResource(0, -7);
  game.Frames(1);
  EXPECT_EQ(CounterText(row, 0), "0") << "an emptied type shows 0";
  EXPECT_TRUE(iron.Owner().ActiveSelf());
  EXPECT_EQ(row.Find(1), nullptr);
}

TEST(PlayerResourcesUIGame, LoadedContentsShowWhenTheHudIsMadeAndSoDoLaterHuds) {
  testsupport::GameScene game;
  ASSERT_TRUE(game.Run());
  engine::ecs::World& world = *game.Runner()->World();
  auto& players = world.Filter<PlayerInteractorTag, ResourceInventory>().End();
  for (int i = 0; i < 200 && players.Empty(); ++i) game.Frames(1);
  ASSERT_EQ(players.Count(), 1u);
  game.Frames(30);  // whatever start-up changed has been dealt with

  // As a save loads: the counters are replaced and nothing is signalled.
  ResourceCounters loaded;
  loaded.Set(1, 6);
  world.Get<ResourceInventory>(players.First()).InventoryComponent->ReplaceCounters(loaded);
  game.Frames(2);
  StateFactory::CreateState<GamePlayState>(world);
  auto& views = world.Filter<PlayerResourcesView>().End();
  for (int i = 0; i < 120 && views.Empty(); ++i) game.Frames(1);
  ASSERT_EQ(views.Count(), 1u);
  game.Frames(1);
  const ResourcesCounter& row = *world.Get<PlayerResourcesView>(views.First()).View->Counters();
  EXPECT_EQ(CounterText(row, 1), "6");
  EXPECT_EQ(row.Find(0), nullptr);

  // A second HUD made later, with nothing changing in between, is filled at once too.
  game.Frames(5);
  const PlayerResourcesUI& first = *world.Get<PlayerResourcesView>(views.First()).View;
  auto& templ = game.engine.Assets().Load<engine::content::Template>("ui/screens/game_play.json");
  std::vector<engine::SceneObject*> copy = game.engine.Instantiate(templ, first.GetTransform().Parent());
  PlayerResourcesUI* second = nullptr;
  for (engine::SceneObject* root : copy)
    if (!second) second = root->GetComponentInChildren<PlayerResourcesUI>();
  ASSERT_NE(second, nullptr);
  second->Init(world, world.NewEntity());
  ASSERT_EQ(views.Count(), 2u);
  ASSERT_EQ(second->Counters()->Find(1), nullptr) << "empty until the system runs";
  game.Frames(1);
  EXPECT_EQ(CounterText(*second->Counters(), 1), "6");
}

}  // namespace mh::player_resources_ui_test
