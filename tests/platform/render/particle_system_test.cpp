// Particle systems: bursts and rates, lifetimes, the stop callback, the system's own randomness,
// and particles drawn as instances with the meshes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/particle_system.h"
#include "platform/render/world_frame.h"
#include "render_scene.h"

namespace rendertest {
namespace {

// Puts a particle system on a new object of a scene and then drives it by hand: the tests set its
// fields, call Play, and pass time through Advance, so the simulated time is exactly the sum of
// the steps. Particles are read straight from the component, and the stop callback counts its own
// calls. Two tests go through the engine instead: one collects the particles into a WorldFrame,
// the other loads the component from JSON and runs an engine frame. The returned reference is used
// only while its scene is alive.
ParticleSystem& MakeSystem(RenderScene& scene, Vec3 position = {0, 0, 0}) {
  SceneObject& o = scene.engine->CreateObject("effect");
  o.GetTransform().SetLocalPosition(position);
  return o.AddComponent<ParticleSystem>();
}

TEST(ParticleSystemTest, ABurstLivesItsLifetimeThenReportsTheStopOnce) {
  RenderScene scene;
  ParticleSystem& fx = MakeSystem(scene);
  fx.burst = 12;
  fx.lifetime = 0.5f;
  int stopped = 0;
  fx.onStopped.push_back([&stopped] { ++stopped; });
  fx.Play();
  EXPECT_EQ(fx.Particles().size(), 12u);
  fx.Advance(0.3f);
  EXPECT_EQ(fx.Particles().size(), 12u);
  EXPECT_EQ(stopped, 0);
  // The two steps add up to 0.6 s, past the 0.5 s lifetime, so the whole burst dies in this call
  // and the callback runs within it.
  fx.Advance(0.3f);
  EXPECT_TRUE(fx.Particles().empty());
  EXPECT_FALSE(fx.IsAlive());
  EXPECT_EQ(stopped, 1);
  fx.Advance(1);
  fx.Stop();
  EXPECT_EQ(stopped, 1) << "stopping what has ended reports nothing more";
}

TEST(ParticleSystemTest, ARateEmitsOverTheDurationAndLoopingUntilStopped) {
  RenderScene scene;
  ParticleSystem& fx = MakeSystem(scene);
  fx.burst = 0;
  fx.rate = 10;
  fx.duration = 1;
  // With no burst the count comes from the rate alone: 10 per second for 1 s gives 10. A lifetime
  // of 5 s outlasts the 2 s simulated, so no death hides an extra emission.
  fx.lifetime = 5;
  fx.Play();
  for (int i = 0; i < 20; ++i) fx.Advance(0.1f);  // 2 s: emission ended after 1 s
  EXPECT_EQ(fx.Particles().size(), 10u);
  // Playing means still emitting, so it is false here although ten particles are alive.
  EXPECT_FALSE(fx.IsPlaying());

  ParticleSystem& loop = MakeSystem(scene);
  loop.burst = 0;
  loop.rate = 4;
  loop.looping = true;
  loop.lifetime = 100;
  int stopped = 0;
  loop.onStopped.push_back([&stopped] { ++stopped; });
  loop.Play();
  // 3 s at 4 per second gives 12, all still alive thanks to the long lifetime.
  for (int i = 0; i < 30; ++i) loop.Advance(0.1f);
  EXPECT_EQ(loop.Particles().size(), 12u);
  EXPECT_TRUE(loop.IsPlaying());
  // A plain Stop ends the emission but keeps the living particles, which holds the callback back.
  // Stop(true) drops them, so the end is reported at once.
  loop.Stop();
  EXPECT_EQ(stopped, 0) << "living particles finish first";
  loop.Stop(true);
  EXPECT_EQ(stopped, 1);
  EXPECT_FALSE(loop.IsAlive());
}

TEST(ParticleSystemTest, ParticlesMoveWithinTheSpreadFallAndFade) {
  RenderScene scene;
  ParticleSystem& fx = MakeSystem(scene, {1, 2, 3});
  fx.burst = 50;
  fx.speed = 2;
  fx.spread = 20;
  fx.gravity = 10;
  fx.lifetime = 1;
  fx.size = 0.4f;
  fx.endSize = 0;
  fx.color = {1, 0, 0};
  fx.endColor = {0, 0, 1};
  fx.Play();
  for (const auto& p : fx.Particles()) {
    // The upward share of the velocity is the cosine of its angle to straight up, so a spread of
    // 20 degrees means at least about 0.94.
    float up = p.velocity.y / p.velocity.Length();
    EXPECT_GE(up, std::cos(20 * 3.14159265f / 180) - 1e-4f);
    EXPECT_NEAR(p.velocity.Length(), 2, 1e-4);
    EXPECT_EQ(p.position, (Vec3{1, 2, 3}));
  }
  Vec3 start = fx.Particles().front().velocity;
  fx.Advance(0.5f);
  const auto& p = fx.Particles().front();
  EXPECT_NEAR(p.velocity.y, start.y - 5, 1e-4) << "gravity pulls it down";
  EXPECT_NEAR(p.position.x, 1 + start.x * 0.5f, 1e-4);
  // The velocity is updated first and the new one moves the particle. With a start.y of 2 it
  // becomes -3 and the height 2 - 1.5 = 0.5, where the exact parabola would give 1.75.
  EXPECT_NEAR(p.position.y, 2 + (start.y - 5) * 0.5f, 1e-4);
  EXPECT_FLOAT_EQ(fx.SizeAt(p), 0.2f);
  EXPECT_EQ(fx.ColorAt(p), (Vec3{0.5f, 0, 0.5f}));
}

TEST(ParticleSystemTest, TheSameSeedGivesTheSamePlayAndLeavesTheGameRandomAlone) {
  RenderScene scene;
  ParticleSystem& a = MakeSystem(scene);
  ParticleSystem& b = MakeSystem(scene);
  a.seed = b.seed = 7;
  // Draws from a temporary copy, so the check does not itself advance the engine's generator and
  // the later draw can be compared with this one.
  std::uint32_t before = Random(scene.engine->GetRandom()).Next();
  a.Play();
  b.Play();
  EXPECT_EQ(Random(scene.engine->GetRandom()).Next(), before);
  ASSERT_EQ(a.Particles().size(), b.Particles().size());
  for (std::size_t i = 0; i < a.Particles().size(); ++i)
    EXPECT_EQ(a.Particles()[i].velocity, b.Particles()[i].velocity);
  auto first = a.Particles();
  a.Play();
  // The second Play adds to the particles still alive, so its first new one sits at index
  // first.size().
  EXPECT_EQ(a.Particles()[first.size()].velocity, first[0].velocity) << "each play starts the sequence again";
}

TEST(ParticleSystemTest, ParticlesAreDrawnAsOneBatchOfTheirMeshAndMaterial) {
  RenderScene scene;
  scene.MakeCamera({0, 10, -10}, {0, 0, 0});
  Material& unlit = scene.LoadMaterial("unlit");
  ParticleSystem& fx = MakeSystem(scene);
  fx.mesh = MeshKind::Box;
  fx.material = &unlit;
  fx.burst = 40;
  fx.Play();
  scene.MakeShape("crate", MeshKind::Box, {3, 0, 0}, Vec3::One(), Vec3::One(), &unlit);
  WorldFrame frame;
  BuildWorldFrame(*scene.engine, 0.5625f, frame);
  ASSERT_EQ(frame.batches.size(), 1u);
  EXPECT_EQ(frame.batches[0].count, 41u);
  fx.Stop(true);
  // The same frame object is filled again, so the build must replace its old contents; only the
  // crate is left.
  BuildWorldFrame(*scene.engine, 0.5625f, frame);
  EXPECT_EQ(frame.instances.size(), 1u);
}

TEST(ParticleSystemTest, ContentReadsTheFieldsAndRejectsBadOnes) {
  RenderScene scene;
  scene.assets.Write("build_settings.json", R"({"scenes": ["scenes/fx.json"], "fixedDeltaTime": 0.02})");
  scene.assets.Write("scenes/fx.json", R"({"objects": [{"id": "fx", "components": [
    {"type": "ParticleSystem", "mesh": "box", "material": {"asset": "materials/unlit.json"}, "color": [1, 0.5, 0],
     "endColor": [0.2, 0, 0], "size": 0.3, "endSize": 0.1, "lifetime": 0.8, "speed": 4, "spread": 45,
     "gravity": 9, "burst": 5, "rate": 2, "duration": 1.5, "looping": false, "playOnAwake": true,
     "maxParticles": 64, "seed": 3}]}]})");
  scene.engine->LoadSceneNow(0);
  auto* fx = scene.engine->AllObjects()[0]->GetComponent<ParticleSystem>();
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->mesh, MeshKind::Box);
  EXPECT_EQ(fx->endColor, (Vec3{0.2f, 0, 0}));
  EXPECT_FLOAT_EQ(fx->gravity, 9);
  EXPECT_EQ(fx->maxParticles, 64);
  scene.engine->Frame(0.01f);
  EXPECT_TRUE(fx->IsPlaying()) << "playOnAwake plays at start";

  RenderScene bad;
  bad.assets.Write("build_settings.json", R"({"scenes": ["scenes/fx.json"], "fixedDeltaTime": 0.02})");
  bad.assets.Write("scenes/fx.json", R"({"objects": [{"id": "fx", "components": [
    {"type": "ParticleSystem", "lifetime": 0}]}]})");
  EXPECT_THROW(bad.engine->LoadSceneNow(0), content::ContentError);
}

}  // namespace
}  // namespace rendertest
