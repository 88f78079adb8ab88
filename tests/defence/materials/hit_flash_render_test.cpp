// A struck enemy, rendered offscreen from the real game at the phone's 540 x 960: in the frame the
// player's bolt hits it, its head (clear of the sparks at its chest) shows far brighter than just
// before, and a few frames after the hit material's time it is back to its own dark look. Struck
// and dead enemies of every kind at once cost one draw call per shape for each look, no more.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <vector>

#include "../../platform/render/render_check.h"
#include "defence/enemies/enemies_config.h"
#include "defence/enemies/enemy_components.h"
#include "defence/enemies/enemy_scene_components.h"
#include "defence/enemies/enemy_systems.h"
#include "defence/health/health.h"
#include "defence/shooting/shooting_components.h"
#include "economy/resources/interactor_tags.h"
#include "frame/states/game_states.h"
#include "frame/views/scene_view.h"
#include "platform/camera/camera.h"
#include "platform/content/asset_database.h"
#include "platform/prefs/memory_store.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/ui_root.h"
#include "defence/start_playing.h"
#include "support/game_scene.h"

namespace mh {
namespace {

using engine::ecs::Entity;
using testsupport::Image;

constexpr int kWidth = 540, kHeight = 960;

// The game in play, drawn offscreen; the player's entity.
Entity StartPlayingOffscreen(testsupport::GameScene& game) {
  game.engine.SetPrefs(std::make_unique<engine::prefs::MemoryStore>());
  game.engine.Extension<engine::ui::UiRoot>().SetScreenSize({kWidth, kHeight});
  return testsupport::StartPlaying(game);
}

TEST(HitFlashRender, AStruckEnemyIsFarBrighterForAMomentThenDarkAgain) {
  engine::render::OffscreenContext context(kWidth, kHeight);
  if (!context.ok) GTEST_SKIP() << "no offscreen GL context: " << context.error;
  testsupport::GameScene game;
  const Entity player = StartPlayingOffscreen(game);
  ASSERT_FALSE(player.IsNull());
  engine::ecs::World& world = *game.Runner()->World();

  // A heavy one (it outlives several bolts) standing in reach, ahead of the player towards the gate.
  const auto& config = game.engine.Assets().Load<EnemiesConfig>("config/enemies_config.json");
  const Entity enemy = SpawnEnemyEntity(world, config, EnemyType::Heavy, game.engine.GetRandom());
  world.Get<EnemyDestinationIndex>(enemy).Index = 1000;
  const engine::Vec3 p = world.Get<SceneView>(player).SceneTransform->Position();
  engine::Transform& body = *world.Get<SceneView>(enemy).SceneTransform;
  body.SetPosition({p.x + 1.5f, 0, p.z + 5});
  body.SetRotation(engine::Quat::LookRotation({0, 0, -1}));

  engine::render::Renderer renderer;
  auto render = [&] {
    context.MakeCurrent();
    renderer.Render(game.engine, kWidth, kHeight);
    return Image{kWidth, kHeight, context.ReadPixels()};
  };
  // The crown of its head on screen, above the eyes and clear of the sparks at its chest.
  auto head = [&](const Image& frame) {
    engine::camera::Camera* camera = engine::camera::Camera::Main(game.engine);
    const engine::Vec3 at = camera->WorldToScreenPoint(body.Position() + engine::Vec3{0, 1.85f, 0}, kWidth, kHeight);
    EXPECT_GT(at.z, 0);
    EXPECT_GT(at.x, 20);
    EXPECT_LT(at.x, kWidth - 20);
    return frame.PatchMedian(at.x, at.y, 4);
  };

  game.Frames(1);
  const float full = world.Get<Health>(enemy).CurrentHealth();
  const float before = head(render());
  bool struck = false;
  for (int frame = 0; frame < 90 && !struck; ++frame) {
    game.Frames(1);
    struck = world.Get<Health>(enemy).CurrentHealth() < full;
  }
  ASSERT_TRUE(struck) << "the player's bolt reached it";
  const float hit = head(render());
  // Past the hit material's time, before the next bolt.
  int frames = 0;
  for (float t = config.ChangeMaterialTime; t > 0; t -= 1.f / 60.f) ++frames;
  game.Frames(frames + 3);
  const float after = head(render());
  std::cout << "head luminance: " << before << " before the hit, " << hit << " struck, " << after << " after\n";
  EXPECT_GT(hit, before + 0.3f) << "the flash reads at a glance";
  EXPECT_GT(hit, before * 2.f);
  EXPECT_LT(after, before + (hit - before) * 0.2f) << "its own look is back";
}

TEST(HitFlashRender, StruckAndDeadEnemiesOfEveryKindAddOneDrawCallPerShapeForEachLook) {
  engine::render::OffscreenContext context(kWidth, kHeight);
  if (!context.ok) GTEST_SKIP() << "no offscreen GL context: " << context.error;
  testsupport::GameScene game;
  const Entity player = StartPlayingOffscreen(game);
  ASSERT_FALSE(player.IsNull());
  engine::ecs::World& world = *game.Runner()->World();
  const auto& config = game.engine.Assets().Load<EnemiesConfig>("config/enemies_config.json");
  const engine::Vec3 p = world.Get<SceneView>(player).SceneTransform->Position();
  std::vector<Entity> enemies;
  float x = -6;
  for (EnemyType type : {EnemyType::Simple, EnemyType::Fast, EnemyType::Heavy, EnemyType::Boss})
    for (int i = 0; i < 3; ++i) {
      const Entity e = SpawnEnemyEntity(world, config, type, game.engine.GetRandom());
      world.Get<EnemyDestinationIndex>(e).Index = 1000;
      world.Get<SceneView>(e).SceneTransform->SetPosition({p.x + x, 0, p.z + 14});  // beyond the player's reach
      x += 1.1f;
      enemies.push_back(e);
    }
  game.Frames(1);
  engine::render::Renderer renderer;
  context.MakeCurrent();
  renderer.Render(game.engine, kWidth, kHeight);
  const int living = renderer.LastFrame().drawCalls;
  // One of each kind struck, one dead, one as it was.
  for (std::size_t i = 0; i < enemies.size(); i += 3) {
    world.Get<EnemyVisual>(enemies[i]).Component->OnHit();
    world.Get<EnemyVisual>(enemies[i + 1]).Component->OnDeath({0, 1, 1}, 1, 1, 2);
  }
  renderer.Render(game.engine, kWidth, kHeight);
  const int looks = renderer.LastFrame().drawCalls;
  std::cout << "draw calls: " << living << " with twelve enemies, " << looks << " with struck and dead ones\n";
  // The enemies are drawn with capsules, spheres, boxes and cylinders (the boss's horns).
  EXPECT_LE(looks, living + 2 * 4);
  EXPECT_GT(looks, living) << "the looks are drawn";
  EXPECT_LE(looks, 40) << "the frame's budget";
}

}  // namespace
}  // namespace mh
