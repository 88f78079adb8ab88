// Health: clamping, the bar that follows it, change requests, the regeneration lock and
// regeneration, through the three systems in their order.
#include "defence/health/health.h"

#include <gtest/gtest.h>

#include "defence/health/health_systems.h"
#include "platform/ecs/collection.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/slider.h"
#include "support/temp_assets.h"

namespace mh {
namespace {

// Drives health through a real ECS world and engine, so a change can be followed from a request
// signal to the health value, the change signal and the bar on screen. Tests either post a request
// and run the systems, or call SetCurrentHealth directly, which moves the bar without any system.
// Bar animation advances only when the engine plays frames, so a check on the bar needs enough
// frames after the change. Signals stay on the entity until a test clears them with EndFrame.
class HealthTest : public ::testing::Test {
 protected:
  // The order of registration matters: the lock is counted down before regeneration runs, so an
  // expired lock frees regeneration in the same frame. The time service is injected before Init.
  HealthTest() {
    systems.Add<HealthChangeProcessing>();
    systems.Add<HealthRestoreLockProcessing>();
    systems.Add<HealthTimeRestoring>();
    systems.Inject<TimeService>(&time);
    systems.Init();
  }

  engine::ui::Slider& NewBar(bool withGroup = false) {
    engine::SceneObject& object = engine.CreateObject("HealthBar");
    // Unequal axes let the pulse test tell a fixed step added to each axis from a proportional
    // one.
    object.GetTransform().SetLocalScale({2, 1, 1});
    if (withGroup) object.AddComponent<engine::ui::CanvasGroup>();
    return object.AddComponent<engine::ui::Slider>();
  }
  // Runs the systems with this frame time, then lets the engine play a frame (the tweens).
  void Frame(float dt = 0.25f) {
    time.DeltaTime = dt;
    systems.Run();
    engine.Frame(dt);
  }
  // Advances the engine alone: tweens move, but no request, lock or regeneration is processed.
  void Frames(int n, float dt = 1.f / 60) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
  engine::ecs::Entity WithHealth(float max, engine::ui::Slider* bar = nullptr, bool hide = false,
                                 bool pulse = false) {
    engine::ecs::Entity e = world.NewEntity();
    world.Add<Health>(e) = Health(max, bar, hide, pulse);
    return e;
  }
  // Senders share one signal and subtract from it, so damage of 15 and 25 leaves a single request
  // of -40.
  void Damage(engine::ecs::Entity e, float value) { world.GetOrAdd<ChangeHealthSignal>(e).Value -= value; }
  // The end-of-frame removal of the two signals.
  void EndFrame() {
    for (engine::ecs::Entity e : world.Filter<ChangeHealthSignal>().End()) world.Del<ChangeHealthSignal>(e);
    for (engine::ecs::Entity e : world.Filter<HealthChangedSignal>().End()) world.Del<HealthChangedSignal>(e);
  }

  // Members are destroyed in reverse order, so the systems go before the time service and world
  // they use, and the world goes before the engine that owns the bars its Health points to.
  testsupport::TempAssets assets;
  engine::Engine engine{{assets.Root(), 1}};
  engine::ecs::World world;
  TimeService time;
  engine::ecs::SystemCollection systems{world, "health"};
};

TEST_F(HealthTest, ChangesAreClampedAndTheBarIsAnimatedToTheUnclampedFraction) {
  engine::ui::Slider& bar = NewBar();
  bar.maxValue = 2;  // the bar's own range: it clamps what it is asked for
  const engine::ecs::Entity e = WithHealth(30, &bar);
  // 20 frames are about 0.33 s, past the bar's 0.2 s animation, so the value has settled.
  Frames(20);
  EXPECT_FLOAT_EQ(bar.Value(), 1.f);

  world.Add<ChangeHealthSignal>(e).Value = -1000;
  Frame(1.f / 60);
  EXPECT_EQ(world.Get<Health>(e).CurrentHealth(), 0.f);
  EXPECT_TRUE(world.Has<HealthChangedSignal>(e));
  Frames(20);
  EXPECT_FLOAT_EQ(bar.Value(), 0.f);
  EndFrame();

  world.Add<ChangeHealthSignal>(e).Value = 1000;
  Frame(1.f / 60);
  EXPECT_EQ(world.Get<Health>(e).CurrentHealth(), 30.f);
  EXPECT_TRUE(world.Get<Health>(e).IsMaxHealth());
  Frames(20);
  // 1030 / 30 asked for, clamped by the slider to its maximum.
  EXPECT_FLOAT_EQ(bar.Value(), 2.f);
}

TEST_F(HealthTest, TheBarMovesOverTwoTenthsOfASecond) {
  engine::ui::Slider& bar = NewBar();
  const engine::ecs::Entity e = WithHealth(10, &bar);
  Frames(20);
  world.Get<Health>(e).SetCurrentHealth(5);
  Frames(6);  // 0.1 s
  EXPECT_GT(bar.Value(), 0.5f);
  EXPECT_LT(bar.Value(), 1.f);
  // 13 frames in all, about 0.217 s, just past the end of the animation.
  Frames(7);
  EXPECT_FLOAT_EQ(bar.Value(), 0.5f);
}

TEST_F(HealthTest, TwoDamageSendersInOneFrameAddUp) {
  const engine::ecs::Entity e = WithHealth(100);
  Damage(e, 15);
  Damage(e, 25);
  Frame();
  EXPECT_EQ(world.Get<Health>(e).CurrentHealth(), 60.f);
  EndFrame();
  Frame();
  EXPECT_EQ(world.Get<Health>(e).CurrentHealth(), 60.f);
  EXPECT_FALSE(world.Has<HealthChangedSignal>(e));
}

TEST_F(HealthTest, BarWithoutFadeGroupIsHiddenAtFullHealthAndShownAfterAHit) {
  engine::ui::Slider& bar = NewBar();
  const engine::ecs::Entity e = WithHealth(10, &bar, /*hide=*/true);
  // The constructor already hides the bar; no frame has been played.
  EXPECT_FALSE(bar.Owner().ActiveSelf());
  Damage(e, 1);
  Frame();
  EXPECT_TRUE(bar.Owner().ActiveSelf());
  world.Get<Health>(e).SetCurrentHealth(10);
  EXPECT_FALSE(bar.Owner().ActiveSelf());
}

TEST_F(HealthTest, BarWithFadeGroupFadesOnlyWhenItsVisibilityChanges) {
  engine::ui::Slider& bar = NewBar(/*withGroup=*/true);
  auto& group = *bar.Owner().GetComponent<engine::ui::CanvasGroup>();
  const engine::ecs::Entity e = WithHealth(10, &bar, /*hide=*/true);
  Health& health = world.Get<Health>(e);
  // Made at full: faded out from 1.
  EXPECT_EQ(health._prevAlpha, 0.f);
  Frames(20);
  EXPECT_EQ(group.alpha, 0.f);
  // With a fade group the object stays active and only its alpha hides it.
  EXPECT_TRUE(bar.Owner().ActiveSelf());

  health.SetCurrentHealth(8);
  const engine::tween::TweenHandle fadeIn = health._alphaTween;
  EXPECT_EQ(group.alpha, 0.f);  // starts from the opposite value
  // 0.05 s, short enough that the fade is still under way when the next change comes.
  Frames(3);
  health.SetCurrentHealth(6);  // still not full: the same fade goes on
  EXPECT_EQ(health._alphaTween, fadeIn);
  EXPECT_TRUE(fadeIn.IsActive());
  EXPECT_GT(group.alpha, 0.f);
  Frames(20);
  EXPECT_EQ(group.alpha, 1.f);

  health.SetCurrentHealth(10);
  Frames(20);
  EXPECT_EQ(group.alpha, 0.f);
}

TEST_F(HealthTest, BarPulsesWhileHealthIsZeroAndRestsWhenHealed) {
  engine::ui::Slider& bar = NewBar();
  const engine::ecs::Entity e = WithHealth(10, &bar, false, /*pulse=*/true);
  Health& health = world.Get<Health>(e);
  EXPECT_FALSE(health._zeroHealthTween.IsActive());
  health.SetCurrentHealth(0);
  Frames(12);  // 0.2 s: the top of the pulse
  // The pulse adds 0.1 to each axis: 2 becomes 2.1 and 1 becomes 1.1, where scaling by a tenth
  // would give 2.2 for x.
  EXPECT_NEAR(bar.Owner().GetTransform().LocalScale().x, 2.1f, 1e-4);
  EXPECT_NEAR(bar.Owner().GetTransform().LocalScale().y, 1.1f, 1e-4);
  Frames(6);
  EXPECT_TRUE(health._zeroHealthTween.IsPlaying());  // loops without end
  EXPECT_GT(bar.Owner().GetTransform().LocalScale().x, 2.f);

  health.SetCurrentHealth(3);
  // Healing ends the loop and restores the starting scale at once, before another frame is played.
  EXPECT_FALSE(health._zeroHealthTween.IsActive());
  EXPECT_EQ(bar.Owner().GetTransform().LocalScale().x, 2.f);
  EXPECT_EQ(bar.Owner().GetTransform().LocalScale().y, 1.f);
  // A pulse left running would move the scale again during these frames.
  Frames(30);
  EXPECT_EQ(bar.Owner().GetTransform().LocalScale().x, 2.f);
}

TEST_F(HealthTest, WithoutBarHealthIsOnlyClamped) {
  // Hiding and pulsing are both asked for, yet must do nothing when there is no bar.
  Health health(5, nullptr, true, true);
  EXPECT_EQ(health._healthBarScale.x, 0.f);
  health.SetCurrentHealth(-3);
  EXPECT_EQ(health.CurrentHealth(), 0.f);
  health.SetCurrentHealth(7);
  EXPECT_EQ(health.CurrentHealth(), 5.f);
  EXPECT_TRUE(health.IsMaxHealth());
}

TEST_F(HealthTest, RegenerationWaitsForTheLockThenRestoresLinearly) {
  const engine::ecs::Entity e = WithHealth(100);
  world.Add<RestoringHealth>(e).HealthRestoringTime = 10;  // 10 per second
  world.Add<LockHealthRestore>(e).RemainingTime = 0.5f;
  world.Add<EndHealthTag>(e);
  world.Get<Health>(e).SetCurrentHealth(50);

  Frame(0.25f);  // 0.25 left
  EXPECT_EQ(world.Get<Health>(e).CurrentHealth(), 50.f);
  EXPECT_TRUE(world.Has<LockHealthRestore>(e));
  Frame(0.25f);  // runs out: removed; regeneration starts in the same frame
  EXPECT_FALSE(world.Has<LockHealthRestore>(e));
  EXPECT_FLOAT_EQ(world.Get<Health>(e).CurrentHealth(), 52.5f);
  EXPECT_TRUE(world.Has<HealthChangedSignal>(e));
  EndFrame();
  // 0.5 s at 10 per second adds 5 to 52.5.
  Frame(0.5f);
  EXPECT_FLOAT_EQ(world.Get<Health>(e).CurrentHealth(), 57.5f);
  // Four seconds add 40, stopping just short of full so that the next step, to 107.5, has to be
  // clamped.
  for (int i = 0; i < 4; ++i) Frame(1.f);
  EXPECT_FLOAT_EQ(world.Get<Health>(e).CurrentHealth(), 97.5f);
  Frame(1.f);  // clamped at the maximum
  EXPECT_EQ(world.Get<Health>(e).CurrentHealth(), 100.f);
  EXPECT_TRUE(world.Has<EndHealthTag>(e));
  // Clears the signal of the last restoring step, so the check below sees only what the full frame
  // raises.
  EndFrame();
  Frame(1.f);  // full: the tag goes, no more change
  EXPECT_FALSE(world.Has<EndHealthTag>(e));
  EXPECT_FALSE(world.Has<HealthChangedSignal>(e));
}

TEST_F(HealthTest, RestoringTimeZeroRestoresEverythingInTheFirstUnlockedFrame) {
  const engine::ecs::Entity e = WithHealth(40);
  world.Add<RestoringHealth>(e).HealthRestoringTime = 0;
  world.Get<Health>(e).SetCurrentHealth(1);
  // With a frame time of zero, a rate multiplied by time could not give the missing 39, so a zero
  // restoring time has to fill health outright.
  Frame(0);
  EXPECT_EQ(world.Get<Health>(e).CurrentHealth(), 40.f);
}

TEST_F(HealthTest, DamageAndRegenerationInOneFrameBothApply) {
  const engine::ecs::Entity e = WithHealth(100);
  world.Add<RestoringHealth>(e).HealthRestoringTime = 100;  // 1 per second
  world.Get<Health>(e).SetCurrentHealth(50);
  Damage(e, 10);
  // 50 - 10 + 1 = 41: the hit does not hold back regeneration here, as the entity has no lock.
  Frame(1.f);
  EXPECT_FLOAT_EQ(world.Get<Health>(e).CurrentHealth(), 41.f);
}

}  // namespace
}  // namespace mh
