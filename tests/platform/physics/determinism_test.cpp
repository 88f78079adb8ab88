// Determinism: one scripted scene (bodies falling on a level of walls, a kinematic walker
// crossing zones, a parent carrying static colliders, a wall moved, switched off and on, a body
// destroyed) run for a fixed number of steps hashes to a pinned value. The hash covers every
// body's position, rotation and velocities after each step and the full event sequence, so any
// change that alters a result, or the order of events, changes it.
//
// The pinned value is for g++ on x86-64 (SSE floats, no FMA contraction), as the tests are built.
// When a change alters results on purpose, say so in its commit and pin the new value.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "physics_scene.h"
#include "platform/core/random.h"

namespace physicstest {
namespace {

class Fnv {
 public:
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) _h = (_h ^ p[i]) * 0x100000001b3ull;
  }
  void Float(float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    Bytes(&bits, sizeof bits);
  }
  void Vector(Vec3 v) {
    Float(v.x);
    Float(v.y);
    Float(v.z);
  }
  void Rotation(Quat q) {
    Float(q.x);
    Float(q.y);
    Float(q.z);
    Float(q.w);
  }
  void Text(const std::string& s) { Bytes(s.data(), s.size() + 1); }
  [[nodiscard]] std::uint64_t Value() const { return _h; }

 private:
  std::uint64_t _h = 0xcbf29ce484222325ull;
};

struct Outcome {
  std::uint64_t hash = 0;
  std::size_t events = 0;
  int enters = 0;
};

Outcome RunScriptedScene(int steps) {
  PhysicsScene scene;
  SceneObject& ground = scene.Object("ground", {0, -0.5f, 0});
  ground.AddComponent<BoxCollider>().size = {30, 1, 30};
  scene.Listen(ground);

  // A level of static walls, some turned, under one parent that is moved once.
  SceneObject& level = scene.Object("level", {0, 0, 0});
  Random random(11);
  for (int i = 0; i < 12; ++i) {
    SceneObject& wall = scene.Object("wall" + std::to_string(i), {});
    wall.GetTransform().SetParent(&level.GetTransform(), false);
    wall.GetTransform().SetLocalPosition({random.Range(-8.f, 8.f), 0.5f, random.Range(-8.f, 8.f)});
    wall.GetTransform().SetLocalRotation(Quat::Euler({0, random.Range(0.f, 90.f), 0}));
    wall.AddComponent<BoxCollider>().size = {random.Range(1.f, 3.f), 1, random.Range(0.3f, 1.f)};
    scene.Listen(wall);
  }
  SceneObject& mover = scene.Object("mover", {3, 0.5f, 3});
  mover.AddComponent<BoxCollider>().size = {2, 1, 2};
  scene.Listen(mover);

  scene.Zone("zone-a", {-4, 0.5f, 0}, {2, 1, 2});
  scene.Zone("zone-b", {4, 0.5f, 0}, {2, 1, 2});
  scene.Walker("walker", {-9, 0.5f, 0}, {0.15f, 0, 0});

  std::vector<SceneObject*> bodies;
  for (int i = 0; i < 24; ++i) {
    SceneObject& o = scene.Object("body" + std::to_string(i),
                                  {random.Range(-7.f, 7.f), random.Range(1.f, 6.f), random.Range(-7.f, 7.f)});
    switch (i % 3) {
      case 0: o.AddComponent<SphereCollider>().radius = 0.3f; break;
      case 1: o.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f}; break;
      default: o.AddComponent<CapsuleCollider>().radius = 0.2f; break;
    }
    auto& rb = o.AddComponent<Rigidbody>();
    rb.velocity = {random.Range(-2.f, 2.f), 0, random.Range(-2.f, 2.f)};
    rb.angularVelocity = {random.Range(-3.f, 3.f), random.Range(-3.f, 3.f), random.Range(-3.f, 3.f)};
    scene.Listen(o);
    bodies.push_back(&o);
  }

  Fnv hash;
  for (int step = 0; step < steps; ++step) {
    if (step == 40) level.GetTransform().SetLocalPosition({0.5f, 0, -0.5f});  // carries every wall
    if (step == 60) mover.GetTransform().SetLocalPosition({-3, 0.5f, -3});
    if (step == 80) mover.GetComponent<BoxCollider>()->SetEnabled(false);
    if (step == 100) mover.GetComponent<BoxCollider>()->SetEnabled(true);
    if (step == 110) scene.engine->Destroy(*bodies[5]);
    if (step == 120) bodies[7]->GetComponent<Rigidbody>()->AddForce({0, 300, 0}, ForceMode::Impulse);
    scene.Step();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      if (i == 5 && step >= 110) continue;
      const Transform& t = bodies[i]->GetTransform();
      const Rigidbody& rb = *bodies[i]->GetComponent<Rigidbody>();
      hash.Vector(t.Position());
      hash.Rotation(t.Rotation());
      hash.Vector(rb.velocity);
      hash.Vector(rb.angularVelocity);
    }
  }
  Outcome run;
  for (const std::string& line : scene.log.lines) {
    hash.Text(line);
    run.enters += line.find("Enter") != std::string::npos;
  }
  run.events = scene.log.lines.size();
  run.hash = hash.Value();
  return run;
}

TEST(PhysicsDeterminismTest, TheScriptedSceneHashesToItsPinnedValue) {
  Outcome run = RunScriptedScene(200);
  EXPECT_GT(run.enters, 30) << "the scene must make contacts for its hash to mean anything";
  EXPECT_EQ(run.hash, 0x35a70232e7c8eaeeull) << std::hex << "got 0x" << run.hash << " over " << std::dec << run.events
                              << " events";
}

TEST(PhysicsDeterminismTest, TwoRunsInOneProcessAgree) {
  // Nothing carried between engines (caches, statics) may leak into the second run.
  Outcome first = RunScriptedScene(150);
  Outcome second = RunScriptedScene(150);
  EXPECT_EQ(first.hash, second.hash);
  EXPECT_EQ(first.events, second.events);
}

}  // namespace
}  // namespace physicstest
