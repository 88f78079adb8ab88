// The player's crossbow in the real game: raised while it has a target, lowered again without
// one. A shot starts on the reload, its animation plays (faster
// for a quicker reload) and the bolt leaves the muzzle only when the clip reaches its release, not
// in the frame the shot starts. A release that finds no living target fires nothing, and the next
// shot still comes; a crossbow whose animator cannot play fires at once; a hidden (dead) player
// does not shoot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "defence/enemies/enemies_config.h"
#include "defence/enemies/enemy_components.h"
#include "defence/enemies/enemy_systems.h"
#include "defence/health/health.h"
#include "defence/player/player_visual_component.h"
#include "defence/shooting/shooting_components.h"
#include "frame/lifetime/destroy_tag.h"
#include "frame/views/scene_view.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "platform/content/asset_database.h"
#include "platform/prefs/memory_store.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "defence/start_playing.h"
#include "support/game_scene.h"

namespace mh {
namespace {

using engine::ecs::Entity;

constexpr float kDt = 1.f / 60.f;

class PlayerShootingGame : public ::testing::Test {
 protected:
  PlayerShootingGame() { game.engine.SetPrefs(std::make_unique<engine::prefs::MemoryStore>()); }

  engine::ecs::World& World() { return *game.Runner()->World(); }

  void SetUp() override {
    player = testsupport::StartPlaying(game);
    ASSERT_FALSE(player.IsNull());
    reload = World().Get<ShootingUnit>(player).ShootingData.Reload;
    ASSERT_GT(reload, 0);
  }

  const EnemiesConfig& Config() { return game.engine.Assets().Load<EnemiesConfig>("config/enemies_config.json"); }
  engine::Vec3 At(Entity e) { return World().Get<SceneView>(e).SceneTransform->Position(); }
  engine::animation::Animator& Crossbow() {
    return *World().Get<PlayerVisual>(player).Component->_shootAnimator.Get();
  }

  // A heavy enemy (many bolts to kill) standing `distance` east of the player.
  Entity EnemyBeside(float distance) {
    const Entity enemy = SpawnEnemyEntity(World(), Config(), EnemyType::Heavy, game.engine.GetRandom());
    World().Get<EnemyDestinationIndex>(enemy).Index = 1000;
    Place(enemy, distance);
    return enemy;
  }
  void Place(Entity enemy, float distance) {
    const engine::Vec3 p = At(player);
    World().Get<SceneView>(enemy).SceneTransform->SetPosition({p.x + distance, 0, p.z});
  }

  // One frame; true when a shot started in it (the reload was set anew).
  struct Seen {
    bool shotStarted = false;
    std::vector<Entity> newBolts;
  };
  Seen Frame() {
    game.Frames(1);
    Seen seen;
    const ReloadTimer* timer = World().TryGet<ReloadTimer>(player);
    seen.shotStarted = timer && timer->RemainingTime == reload;
    for (Entity e : World().Filter<Projectile>().End())
      if (std::find(bolts.begin(), bolts.end(), e) == bolts.end()) {
        bolts.push_back(e);
        seen.newBolts.push_back(e);
      }
    return seen;
  }

  // The frames (from now) in which shots start and bolts appear, over `frames` frames.
  void Watch(int frames, std::vector<int>& starts, std::vector<int>& fired) {
    for (int f = 0; f < frames; ++f) {
      const Seen seen = Frame();
      if (seen.shotStarted) starts.push_back(f);
      for (std::size_t i = 0; i < seen.newBolts.size(); ++i) fired.push_back(f);
    }
  }

  testsupport::GameScene game;
  Entity player = Entity::Null();
  float reload = 0;
  std::vector<Entity> bolts;
};

TEST_F(PlayerShootingGame, TheBoltLeavesTheMuzzleAtTheClipsReleaseAfterTheShotStartsOncePerReload) {
  const auto& clip = game.engine.Assets().Load<engine::animation::AnimationClip>("animation/player_crossbow_shot.json");
  ASSERT_EQ(clip.Events().size(), 1u);
  ASSERT_EQ(clip.Events()[0].method, "EmitShootEvent");
  const float speed = std::clamp(1.f / reload, 1.f, 10.f);
  const float release = clip.Events()[0].time / speed;  // game seconds from the state's start
  ASSERT_GT(release, kDt) << "a release in the first frame of the shot could not be told from firing at once";
  ASSERT_LT(clip.Length() / speed, reload) << "the shot's clip ends before the next shot";
  EXPECT_TRUE(World().Has<WaitShootAnimationEventTag>(player));

  EnemyBeside(3);
  std::vector<int> starts, fired;
  Watch(static_cast<int>(4.2f * reload / kDt), starts, fired);
  ASSERT_GE(starts.size(), 4u);
  ASSERT_GE(fired.size(), starts.size() - 1);
  const int reloadFrames = static_cast<int>(std::lround(reload / kDt));
  for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(starts[i + 1] - starts[i], reloadFrames, 1) << "one shot a reload";
    // The shot's trigger is taken by the crossbow's animator in the start frame; the clip then
    // runs from the next frame, its release lands in the frame that passes the event, and the
    // bolt comes out of the next frame's systems.
    const int delay = fired[i] - starts[i];
    EXPECT_GT(delay, 0) << "not in the frame the shot starts";
    EXPECT_GE(delay * kDt + 1e-4f, release);
    EXPECT_LE(delay, static_cast<int>(std::ceil(release / kDt)) + 1);
  }
}

TEST_F(PlayerShootingGame, WithATargetTheCrossbowIsRaisedAndWithoutOneLoweredAgain) {
  engine::Transform& crossbow = Crossbow().GetTransform();
  const float lowered = crossbow.LocalPosition().y;
  EXPECT_FLOAT_EQ(lowered, 1.05f) << "at rest as authored";
  const Entity enemy = EnemyBeside(3);
  game.Frames(20);
  EXPECT_TRUE(Crossbow().GetBool("shootState"));
  EXPECT_GT(crossbow.LocalPosition().y, lowered + 0.1f) << "raised to aim";
  Place(enemy, 40);
  game.Frames(40);
  EXPECT_FALSE(Crossbow().GetBool("shootState"));
  EXPECT_TRUE(Crossbow().IsInState("lowered"));
  EXPECT_FLOAT_EQ(crossbow.LocalPosition().y, lowered);
}

TEST_F(PlayerShootingGame, TheBoltStartsAtTheMuzzle) {
  EnemyBeside(4);
  const ShootingUnit& unit = World().Get<ShootingUnit>(player);
  for (int f = 0; f < 60; ++f) {
    const Seen seen = Frame();
    if (seen.newBolts.empty()) continue;
    const engine::Vec3 muzzle = unit.ShootPointTransform->GetTransform().Position();
    const engine::Vec3 bolt = At(seen.newBolts[0]);
    // One flight step from the muzzle (which the crossbow's kick has moved a little since).
    EXPECT_LE((bolt - muzzle).Length(), unit.ProjectileSpeed * kDt + 0.3f);
    return;
  }
  ADD_FAILURE() << "no bolt in a second";
}

TEST_F(PlayerShootingGame, TheMuzzleFlashesWithTheReleaseAndOnlyThen) {
  const engine::Transform* flash =
      World().Get<ShootingUnit>(player).ShootPointTransform->GetTransform().Find("MuzzleFlash");
  ASSERT_NE(flash, nullptr);
  const auto shown = [flash] { return flash->LocalScale().x > 0.5f; };
  game.Frames(30);
  EXPECT_FALSE(shown()) << "no flash before a shot";
  EnemyBeside(3);
  int flashFrames = 0, boltFrames = 0, boltsWithFlash = 0;
  for (int f = 0; f < static_cast<int>(3 * reload / kDt); ++f) {
    const Seen seen = Frame();
    flashFrames += shown() ? 1 : 0;
    if (seen.newBolts.empty()) continue;
    ++boltFrames;
    // The release shows the flash in the frame it passes; the bolt comes out of the next frame's
    // systems, when the flash (0.05 s of clip) may still be up or just going.
    boltsWithFlash += shown() || flash->LocalScale().x > 0 ? 1 : 0;
  }
  ASSERT_GE(boltFrames, 2);
  EXPECT_GE(boltsWithFlash, boltFrames - 1) << "each bolt leaves with its flash";
  EXPECT_GT(flashFrames, 0);
  EXPECT_LT(flashFrames, boltFrames * static_cast<int>(0.1f / kDt + 2)) << "a flash, not a light left on";
}

TEST_F(PlayerShootingGame, AReleaseWithoutALivingTargetFiresNothingAndTheNextShotStillComes) {
  // No enemy at all: a release fires nothing.
  World().GetOrAdd<ShootEventSignal>(player);
  Seen seen = Frame();
  EXPECT_TRUE(seen.newBolts.empty());
  EXPECT_EQ(World().Filter<ShowParticleSignal>().End().Count(), 0u);

  // The target walks out of reach while the shot plays: its release finds none.
  const Entity enemy = EnemyBeside(3);
  int start = -1;
  for (int f = 0; f < 120 && start < 0; ++f)
    if (Frame().shotStarted) start = f;
  ASSERT_GE(start, 0);
  ASSERT_TRUE(Crossbow().IsInState("shoot") || Crossbow().GetTrigger("shoot"));
  Place(enemy, 40);
  std::vector<int> starts, fired;
  Watch(static_cast<int>(1.2f * reload / kDt), starts, fired);
  EXPECT_TRUE(fired.empty()) << "the release came with no target";
  EXPECT_TRUE(starts.empty());
  EXPECT_FALSE(World().Has<ShootTarget>(player));
  // Back in reach after the reload: the next shot comes and fires.
  Place(enemy, 3);
  Watch(static_cast<int>(0.5f / kDt), starts, fired);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0], 0) << "the reload had run out: it shoots at once";
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_GT(fired[0], starts[0]);
}

TEST_F(PlayerShootingGame, ACrossbowThatCannotPlayFiresAtOnceAndAHiddenPlayerDoesNotShoot) {
  const Entity enemy = EnemyBeside(3);
  engine::SceneObject& crossbow = Crossbow().Owner();
  const ShootingAnimations animations = World().Get<ShootingAnimations>(player);
  struct Case {
    const char* what;
    std::function<void()> apply, undo;
  };
  const Case cases[] = {
      {"its animator switched off", [&] { Crossbow().SetEnabled(false); }, [&] { Crossbow().SetEnabled(true); }},
      {"its object inactive", [&] { crossbow.SetActive(false); }, [&] { crossbow.SetActive(true); }},
      {"no shooting animations on the unit", [&] { World().Del<ShootingAnimations>(player); },
       [&] { World().Add<ShootingAnimations>(player) = animations; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World().Get<Health>(enemy).SetCurrentHealth(World().Get<Health>(enemy).MaxHealth);
    c.apply();
    std::vector<int> starts, fired;
    Watch(static_cast<int>(2.2f * reload / kDt), starts, fired);
    ASSERT_GE(starts.size(), 2u);
    // (A bolt before the first start is the release of a shot the crossbow began before.)
    fired.erase(fired.begin(), std::lower_bound(fired.begin(), fired.end(), starts[0]));
    EXPECT_EQ(fired, starts) << "each shot fires in the frame it starts";
    EXPECT_FALSE(Crossbow().GetTrigger("shoot")) << "no stray shot is left for when it plays again";
    c.undo();
    game.Frames(static_cast<int>(reload / kDt) + 1);
  }

  engine::SceneObject& body = *World().Get<SceneView>(player).SceneObject.Get();
  body.SetActive(false);
  std::vector<int> starts, fired;
  Watch(static_cast<int>(2.2f * reload / kDt), starts, fired);
  EXPECT_TRUE(fired.empty()) << "hidden, it does not shoot";
  EXPECT_GE(starts.size(), 2u) << "its reload still runs";
  body.SetActive(true);
  starts.clear();
  fired.clear();
  Watch(static_cast<int>(1.2f * reload / kDt), starts, fired);
  EXPECT_GE(fired.size(), 1u) << "back, it shoots again";
}

}  // namespace
}  // namespace mh
