// Hit and death materials in the real game: a struck enemy or deposit wears the hit material until
// the configured time after its last hit, then its own materials come back; a shot-down enemy
// turns to the death material for good (its eyes keep their glow) and stops walking. The enemies' walk is paced by their
// speed. Also the visual parts on their own: a renderer that is gone is skipped, and a part
// without a default material keeps the one it wore.
#include <gtest/gtest.h>

#include <vector>

#include "defence/enemies/enemies_config.h"
#include "defence/enemies/enemy_components.h"
#include "defence/enemies/enemy_scene_components.h"
#include "defence/enemies/enemy_systems.h"
#include "defence/health/health.h"
#include "defence/materials/material_changing_components.h"
#include "defence/materials/visual_parts_component.h"
#include "defence/mining/mining_components.h"
#include "defence/mining/mining_scene_components.h"
#include "defence/shooting/shooting_components.h"
#include "economy/resources/interactor_tags.h"
#include "economy/resources/resources_config.h"
#include "frame/states/game_states.h"
#include "frame/views/scene_view.h"
#include "platform/animation/animator.h"
#include "platform/content/asset_database.h"
#include "platform/prefs/memory_store.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "defence/start_playing.h"
#include "support/game_scene.h"

namespace mh {
namespace {

using engine::ecs::Entity;
using engine::render::Material;
using engine::render::MeshRenderer;
using MaterialChanging::ChangeMaterialTimer;
using MaterialChanging::VisualParts;
using MaterialChanging::VisualPartsComponent;

constexpr float kDt = 1.f / 60.f;

std::size_t CountRenderers(const engine::SceneObject& object) {
  std::size_t count = object.GetComponents<MeshRenderer>().size();
  for (engine::Transform* child : object.GetTransform().Children()) count += CountRenderers(child->Object());
  return count;
}

// Frames until a timer of `seconds` runs out, counting down by the frame time as the game does.
int FramesToRunOut(float seconds) {
  int frames = 0;
  for (float t = seconds; t > 0; t -= kDt) ++frames;
  return frames;
}

class HitMaterialsGame : public ::testing::Test {
 protected:
  HitMaterialsGame() { game.engine.SetPrefs(std::make_unique<engine::prefs::MemoryStore>()); }

  engine::ecs::World& World() { return *game.Runner()->World(); }

  Entity StartPlaying() { return testsupport::StartPlaying(game); }

  const EnemiesConfig& Config() { return game.engine.Assets().Load<EnemiesConfig>("config/enemies_config.json"); }
  Material& Asset(const char* path) { return game.engine.Assets().Load<Material>(path); }

  // An enemy that stands where no one shoots it.
  Entity StandingEnemy(EnemyType type = EnemyType::Simple) {
    const Entity enemy = SpawnEnemyEntity(World(), Config(), type, game.engine.GetRandom());
    World().Get<EnemyDestinationIndex>(enemy).Index = 1000;
    World().Get<SceneView>(enemy).SceneTransform->SetPosition({25, 0, 35});
    return enemy;
  }

  std::vector<MeshRenderer*> Renderers(Entity e) {
    std::vector<MeshRenderer*> out;
    if (VisualPartsComponent* parts = World().Get<VisualParts>(e).Component.Get())
      for (const auto& part : parts->_visualParts) out.push_back(part.MeshRenderer.Get());
    return out;
  }

  // Whether every visual part wears `material` (null: each its default).
  bool Wears(Entity e, const Material* material) {
    const VisualPartsComponent* parts = World().Get<VisualParts>(e).Component.Get();
    if (!parts || parts->_visualParts.empty()) return false;
    for (const auto& part : parts->_visualParts) {
      const MeshRenderer* renderer = part.MeshRenderer.Get();
      const Material* expected = material ? material : part.DefaultMaterial.Get();
      if (!renderer || renderer->material.Get() != expected) return false;
    }
    return true;
  }

  EnemyVisualComponent& Visual(Entity e) { return *World().Get<EnemyVisual>(e).Component.Get(); }

  testsupport::GameScene game;
};

TEST_F(HitMaterialsGame, EveryRendererOfAnEnemyButItsGlowingEyesIsAVisualPartWithItsAuthoredMaterialAsDefault) {
  ASSERT_FALSE(StartPlaying().IsNull());
  for (EnemyType type : {EnemyType::Simple, EnemyType::Fast, EnemyType::Heavy, EnemyType::Boss}) {
    SCOPED_TRACE(static_cast<int>(type));
    const Entity enemy = StandingEnemy(type);
    engine::SceneObject* root = World().Get<SceneView>(enemy).SceneObject.Get();
    ASSERT_NE(root, nullptr);
    const std::vector<MeshRenderer*> parts = Renderers(enemy);
    EXPECT_EQ(parts.size(), CountRenderers(*root) - 2) << "all but the two eyes";
    EXPECT_TRUE(Wears(enemy, nullptr));
    const Material& eyes = Asset("materials/enemy_eyes.json");
    for (const auto& part : World().Get<VisualParts>(enemy).Component->_visualParts) {
      EXPECT_EQ(part.DefaultMaterial.Get(), part.MeshRenderer->defaultMaterial.Get());
      EXPECT_NE(part.DefaultMaterial.Get(), &eyes);
    }
  }
}

TEST_F(HitMaterialsGame, AHitDuringTheHitMaterialRestartsItsTimeAndTheDefaultsComeBackThatLongAfterTheLastHit) {
  ASSERT_FALSE(StartPlaying().IsNull());
  const Material& hit = Asset("materials/hit_flash.json");
  const int lasts = FramesToRunOut(Config().ChangeMaterialTime);
  ASSERT_GT(lasts, 2);
  struct Case {
    const char* what;
    std::vector<int> hits;  // the frames (from 0) before which the enemy is struck
  };
  const Case cases[] = {
      {"one hit", {0}},
      {"a second hit while the first still shows", {0, lasts / 2}},
      {"a hit on the last frame of the first", {0, lasts - 1}},
      {"three quick hits", {0, 1, 2}},
      {"a hit after the first has gone", {0, lasts + 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Entity enemy = StandingEnemy();
    const int last = c.hits.back();
    for (int frame = 0; frame <= last + lasts + 2; ++frame) {
      for (int h : c.hits)
        if (h == frame) Visual(enemy).OnHit();
      game.Frames(1);
      // A hit's time runs out in its `lasts`-th frame, counting the frame it came before.
      bool shown = false;
      for (int h : c.hits) shown = shown || (frame >= h && frame < h + lasts - 1);
      EXPECT_EQ(Wears(enemy, &hit), shown) << "after frame " << frame;
      EXPECT_EQ(Wears(enemy, nullptr), !shown) << "after frame " << frame;
      EXPECT_EQ(World().Has<ChangeMaterialTimer>(enemy), shown) << "after frame " << frame;
    }
  }
}

TEST_F(HitMaterialsGame, AShotDownEnemyKeepsTheDeathMaterialAndStopsWalking) {
  const Entity player = StartPlaying();
  ASSERT_FALSE(player.IsNull());
  const Entity enemy = StandingEnemy();
  // Within the player's reach, one bolt from death.
  const engine::Vec3 p = World().Get<SceneView>(player).SceneTransform->Position();
  World().Get<SceneView>(enemy).SceneTransform->SetPosition({p.x + 3, 0, p.z});
  World().Get<Health>(enemy).SetCurrentHealth(1);
  engine::animation::Animator* walk = Visual(enemy)._animator.Get();
  ASSERT_NE(walk, nullptr);
  EXPECT_TRUE(walk->Enabled());
  int frames = 0;
  while (World().Has<Enemy>(enemy) && frames++ < 120) game.Frames(1);
  ASSERT_FALSE(World().Has<Enemy>(enemy)) << "shot down";
  const Material& death = Asset("materials/death.json");
  EXPECT_TRUE(Wears(enemy, &death)) << "the kill shot's hit flash gives way to death at once";
  EXPECT_FALSE(World().Has<ChangeMaterialTimer>(enemy));
  EXPECT_FALSE(walk->Enabled());
  const std::string pose = walk->CurrentStateName();
  const float at = walk->NormalizedTime();
  // Long past any hit material's time, through its lying and sinking.
  game.Frames(FramesToRunOut(Config().ChangeMaterialTime) + 60);
  ASSERT_TRUE(World().IsAlive(enemy));
  EXPECT_TRUE(Wears(enemy, &death));
  EXPECT_FLOAT_EQ(walk->NormalizedTime(), at) << "the walk stopped where it was";
  EXPECT_EQ(walk->CurrentStateName(), pose);
  // A late hit on the body (a bolt already flying) does not bring a living look back.
  Visual(enemy).OnHit();
  game.Frames(FramesToRunOut(Config().ChangeMaterialTime) + 2);
  EXPECT_TRUE(Wears(enemy, &death));
}

TEST_F(HitMaterialsGame, AMinedDepositFlashesEveryStageAndGetsItsOwnMaterialsBack) {
  ASSERT_FALSE(StartPlaying().IsNull());
  Entity deposit = Entity::Null();
  for (Entity e : World().Filter<Mineable, MineableVisual, VisualParts>().End()) {
    deposit = e;
    break;
  }
  ASSERT_FALSE(deposit.IsNull()) << "the level's deposits have visual parts";
  const std::vector<MeshRenderer*> parts = Renderers(deposit);
  EXPECT_EQ(parts.size(), 4u) << "the rock of each stage";
  ASSERT_TRUE(Wears(deposit, nullptr));
  const Material& hit = Asset("materials/hit_flash.json");
  const float time = game.engine.Assets().Load<ResourcesConfig>("config/resources_config.json").changeMaterialTime;
  const int lasts = FramesToRunOut(time);
  World().Get<MineableVisual>(deposit).Component->OnMine();
  EXPECT_TRUE(Wears(deposit, &hit));
  game.Frames(lasts - 1);
  EXPECT_TRUE(Wears(deposit, &hit));
  game.Frames(1);
  EXPECT_TRUE(Wears(deposit, nullptr));
  EXPECT_FALSE(World().Has<ChangeMaterialTimer>(deposit));
}

TEST_F(HitMaterialsGame, TheWalkPlaysAtTheEnemysSpeedSlowerInASafeZone) {
  ASSERT_FALSE(StartPlaying().IsNull());
  const Entity enemy = SpawnEnemyEntity(World(), Config(), EnemyType::Simple, game.engine.GetRandom());
  engine::animation::Animator* walk = Visual(enemy)._animator.Get();
  ASSERT_NE(walk, nullptr);
  // How far the walk cycle moves in `frames` frames.
  auto advance = [&](int frames) {
    const float from = walk->NormalizedTime();
    game.Frames(frames);
    return walk->NormalizedTime() - from;
  };
  game.Frames(2);
  const EnemyParameters& kind = *Config().Parameters(EnemyType::Simple);
  EXPECT_FLOAT_EQ(walk->GetFloat("speed"), 1) << "fast in the dark";
  const float dark = advance(30);
  EXPECT_GT(dark, 0.5f) << "about a cycle in half a second";
  // What the light's speed rule does on entering a safe zone.
  World().Get<Enemy>(enemy).Speed = kind.SlowSpeed;
  game.Frames(1);
  EXPECT_FLOAT_EQ(walk->GetFloat("speed"), kind.SlowSpeed / kind.FastSpeed);
  const float slow = advance(30);
  EXPECT_NEAR(slow / dark, kind.SlowSpeed / kind.FastSpeed, 0.02);
}

// The visual parts alone, on objects of a bare engine.
TEST(VisualPartsTest, AGoneRendererIsSkippedAndAPartWithoutADefaultKeepsItsOwnMaterial) {
  testsupport::GameScene scene;
  engine::Engine& engine = scene.engine;
  Material& stone = engine.Assets().Load<Material>("materials/stone.json");
  Material& eyes = engine.Assets().Load<Material>("materials/enemy_eyes.json");
  Material& hit = engine.Assets().Load<Material>("materials/hit_flash.json");
  engine::SceneObject& root = engine.CreateObject("Thing");
  VisualPartsComponent& parts = root.AddComponent<VisualPartsComponent>();
  std::vector<MeshRenderer*> renderers;
  for (int i = 0; i < 3; ++i) {
    MeshRenderer& renderer = engine.CreateObject("Part").AddComponent<MeshRenderer>();
    renderer.material = i == 1 ? &eyes : &stone;
    renderers.push_back(&renderer);
    parts._visualParts.emplace_back().MeshRenderer = &renderer;
  }
  parts._visualParts[0].DefaultMaterial = &eyes;  // authored: it wins over what the renderer wears
  engine::ecs::World world;
  const Entity e = world.NewEntity();
  parts.EntityInit(e, world, true);
  ASSERT_EQ(world.Get<VisualParts>(e).Component.Get(), &parts);
  EXPECT_EQ(parts._visualParts[1].DefaultMaterial.Get(), &eyes);
  EXPECT_EQ(parts._visualParts[2].DefaultMaterial.Get(), &stone);

  engine.DestroyImmediate(*renderers[1]);
  MaterialChanging::ShowMaterialFor(world, e, &hit, 0.5f);
  EXPECT_EQ(renderers[0]->material.Get(), &hit);
  EXPECT_EQ(renderers[2]->material.Get(), &hit);
  EXPECT_FLOAT_EQ(world.Get<ChangeMaterialTimer>(e).RemainingTime, 0.5f);
  parts.SetDefaultMaterial();
  EXPECT_EQ(renderers[0]->material.Get(), &eyes);
  EXPECT_EQ(renderers[2]->material.Get(), &stone);
  // A second spawn of the object, made while it wears the hit material, keeps the defaults.
  parts.ChangeVisualPartsMaterial(&hit);
  parts.EntityInit(world.NewEntity(), world, true);
  EXPECT_EQ(parts._visualParts[2].DefaultMaterial.Get(), &stone);
}

}  // namespace
}  // namespace mh
