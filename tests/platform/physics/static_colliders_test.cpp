// Static colliders stay in the broad phase between steps; each way one can change is seen on the
// next step: moved (itself or through a parent, far or within its cells), re-parented, switched
// off and on, destroyed and replaced, resized, put on another layer, made a trigger or a solid,
// given a body or losing it. A level that changes nothing is not gathered again, nor is it when
// bodies come and go, and a long scene with random changes gives the same events and bodies,
// step by step, as gathering every collider on every step.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "physics_scene.h"
#include "platform/core/random.h"

namespace physicstest {
namespace {

using Lines = std::vector<std::string>;

// A still kinematic walker at the origin and a zone around it, both listening.
struct StandingWalker {
  PhysicsScene scene;
  SceneObject& walker = scene.Walker("walker", {0, 0, 0}, {});
  SceneObject& zone = scene.Zone("zone", {0, 0, 0}, {2, 2, 2});

  // The events of the next step only.
  Lines Step() {
    scene.log.lines.clear();
    scene.Step();
    return scene.log.lines;
  }
  [[nodiscard]] long Rebuilds() { return scene.World().StaticRebuildCount(); }
};

const Lines kEnter{"walker: OnTriggerEnter zone", "zone: OnTriggerEnter walker"};
const Lines kExit{"walker: OnTriggerExit zone", "zone: OnTriggerExit walker"};

TEST(StaticCollidersTest, ALevelThatChangesNothingIsGatheredOnce) {
  StandingWalker s;
  SceneObject& mover = s.scene.Walker("mover", {-6, 0, 0}, {0.2f, 0, 0}, 0.3f);
  EXPECT_EQ(s.Step(), kEnter);
  long rebuilds = s.Rebuilds();
  EXPECT_GE(rebuilds, 1);
  int moverEvents = 0;
  for (int i = 0; i < 60; ++i)
    for (const std::string& line : s.Step()) moverEvents += line.find("mover") != std::string::npos;
  EXPECT_EQ(moverEvents, 4) << "the moving walker crosses the kept zone: enter and exit, on both sides";
  EXPECT_GT(mover.GetTransform().Position().x, 4.f);
  EXPECT_EQ(s.Rebuilds(), rebuilds);
  // Bodies coming and going (enemies, projectiles) leave the statics where they are.
  SceneObject& shot = s.scene.Walker("shot", {0, 0, 0}, {0.1f, 0, 0}, 0.1f);
  EXPECT_EQ(s.Step(), (Lines{"zone: OnTriggerEnter shot", "shot: OnTriggerEnter zone"}));
  s.scene.engine->Destroy(shot);
  s.Step();
  s.Step();
  EXPECT_EQ(s.Rebuilds(), rebuilds);
}

TEST(StaticCollidersTest, AZoneMovedAwayAndBackIsLeftAndEnteredAgain) {
  StandingWalker s;
  EXPECT_EQ(s.Step(), kEnter);
  s.zone.GetTransform().SetPosition({10, 0, 0});
  EXPECT_EQ(s.Step(), kExit);
  EXPECT_EQ(s.Step(), Lines{});
  s.zone.GetTransform().SetPosition({0.5f, 0, 0});
  EXPECT_EQ(s.Step(), kEnter);
  const long rebuilds = s.Rebuilds();
  s.zone.GetTransform().SetPosition({0.5f, 0, 0});  // the same place: nothing to gather
  EXPECT_EQ(s.Step(), Lines{});
  EXPECT_EQ(s.Rebuilds(), rebuilds);
}

TEST(StaticCollidersTest, AZoneShakenWithinItsCellsIsSeenWithoutGatheringTheStatics) {
  StandingWalker s;
  s.zone.GetTransform().SetPosition({1.45f, 0, 0});  // [0.45, 2.45]: within the walker's reach of 0.5
  EXPECT_EQ(s.Step(), kEnter);
  const long rebuilds = s.Rebuilds();
  s.zone.GetTransform().SetPosition({1.55f, 0, 0});
  EXPECT_EQ(s.Step(), kExit);
  s.zone.GetTransform().SetPosition({1.45f, 0, 0});
  EXPECT_EQ(s.Step(), kEnter);
  s.zone.GetComponent<BoxCollider>()->size = {1.8f, 2, 2};  // [0.55, 2.35]
  EXPECT_EQ(s.Step(), kExit);
  EXPECT_EQ(s.Rebuilds(), rebuilds) << "the zone kept to its cells (4 m, the default)";
  s.zone.GetTransform().SetPosition({-20, 0, 0});
  s.Step();
  EXPECT_EQ(s.Rebuilds(), rebuilds + 1) << "away from its cells";
}

TEST(StaticCollidersTest, AZoneCarriedByItsParentOrReparentedIsSeenWhereItIsNow) {
  StandingWalker s;
  SceneObject& parent = s.scene.Object("parent", {10, 0, 0});
  EXPECT_EQ(s.Step(), kEnter);
  s.zone.GetTransform().SetParent(&parent.GetTransform(), false);  // keeps its local place: now at x = 10
  EXPECT_EQ(s.zone.GetTransform().Position().x, 10.f);
  EXPECT_EQ(s.Step(), kExit);
  parent.GetTransform().SetPosition({0, 0, 0.9f});
  EXPECT_EQ(s.Step(), kEnter);
  parent.GetTransform().SetLocalScale({0.1f, 0.1f, 0.1f});  // the zone shrinks with it, out of reach at z = 0.9
  EXPECT_EQ(s.Step(), kExit);
}

TEST(StaticCollidersTest, AZoneSwitchedOffAndOnEndsItsContactAndStartsItAgain) {
  StandingWalker s;
  EXPECT_EQ(s.Step(), kEnter);
  s.scene.log.lines.clear();
  s.zone.GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_EQ(s.scene.log.lines, kExit) << "a collider leaving ends its contacts at once";
  EXPECT_EQ(s.Step(), Lines{});
  s.zone.GetComponent<BoxCollider>()->SetEnabled(true);
  EXPECT_EQ(s.Step(), kEnter);
  s.scene.log.lines.clear();
  s.zone.SetActive(false);
  EXPECT_EQ(s.scene.log.lines, Lines{"walker: OnTriggerExit zone"}) << "the inactive zone hears nothing";
  EXPECT_EQ(s.Step(), Lines{});
  s.zone.SetActive(true);
  EXPECT_EQ(s.Step(), kEnter);
}

TEST(StaticCollidersTest, ADestroyedZoneEndsItsContactAndOneMadeInItsPlaceStartsOne) {
  StandingWalker s;
  EXPECT_EQ(s.Step(), kEnter);
  s.scene.engine->Destroy(s.zone);
  EXPECT_EQ(s.Step(), Lines{"walker: OnTriggerExit zone"});
  s.scene.Zone("zone2", {0, 0, 0}, {2, 2, 2});
  EXPECT_EQ(s.Step(), (Lines{"walker: OnTriggerEnter zone2", "zone2: OnTriggerEnter walker"}));
  EXPECT_EQ(s.scene.World().Colliders().size(), 2u);
}

TEST(StaticCollidersTest, ResizingAZoneOrChangingItsLayerOrTriggerFlagIsSeen) {
  StandingWalker s;
  auto& box = *s.zone.GetComponent<BoxCollider>();
  box.center = {3, 0, 0};
  EXPECT_EQ(s.Step(), Lines{}) << "the zone starts beside the walker";
  box.size = {8, 2, 2};  // reaches back over the origin
  EXPECT_EQ(s.Step(), kEnter);
  box.size = {2, 2, 2};
  EXPECT_EQ(s.Step(), kExit);
  box.center = {};
  EXPECT_EQ(s.Step(), kEnter);

  s.scene.World().IgnoreLayerCollision(s.scene.Layer("Player"), s.scene.Layer("Default"));
  s.zone.SetLayer(s.scene.Layer("Default"));
  EXPECT_EQ(s.Step(), kExit);
  s.zone.SetLayer(s.scene.Layer("Zone"));
  EXPECT_EQ(s.Step(), kEnter);

  box.isTrigger = false;  // a solid that a kinematic walker does nothing with
  EXPECT_EQ(s.Step(), kExit);
  box.isTrigger = true;
  EXPECT_EQ(s.Step(), kEnter);
}

TEST(StaticCollidersTest, ASphereOrCapsuleGrownOverTheWalkerIsSeen) {
  PhysicsScene scene;
  scene.Walker("walker", {0, 0, 0}, {}, 0.5f);
  SceneObject& ball = scene.Object("ball", {3, 0, 0}, "Zone");
  auto& sphere = ball.AddComponent<SphereCollider>();
  sphere.radius = 1;
  sphere.isTrigger = true;
  SceneObject& rod = scene.Object("rod", {0, 0, 3}, "Zone");
  auto& capsule = rod.AddComponent<CapsuleCollider>();
  capsule.radius = 0.5f;
  capsule.height = 1;
  capsule.isTrigger = true;
  scene.Step();
  EXPECT_EQ(scene.log.lines, Lines{});
  sphere.radius = 3;
  scene.Step();
  EXPECT_EQ(scene.log.lines, Lines{"walker: OnTriggerEnter ball"});
  capsule.direction = 2;  // along z, towards the walker, but too short to reach it
  scene.Step();
  EXPECT_EQ(scene.log.lines.size(), 1u);
  capsule.height = 6;
  scene.Step();
  EXPECT_EQ(scene.log.lines, (Lines{"walker: OnTriggerEnter ball", "walker: OnTriggerEnter rod"}));
}

TEST(StaticCollidersTest, AStaticColliderGivenABodyMovesWithItAndStaysWhenItLosesIt) {
  // A rock lying in a zone: two statics, never paired, until the rock gets a body.
  PhysicsScene scene;
  scene.Zone("zone", {0, 0, 0}, {4, 2, 4});
  SceneObject& rock = scene.Object("rock", {0, 0, 0});
  rock.AddComponent<SphereCollider>().radius = 0.5f;
  scene.Listen(rock);
  scene.Step(3);
  EXPECT_EQ(scene.log.lines, Lines{});
  auto& body = rock.AddComponent<Rigidbody>();
  body.isKinematic = true;
  scene.Step();
  EXPECT_EQ(scene.log.lines, (Lines{"zone: OnTriggerEnter rock", "rock: OnTriggerEnter zone"}));
  scene.log.lines.clear();
  body.SetEnabled(false);
  scene.Step();
  EXPECT_EQ(scene.log.lines, (Lines{"zone: OnTriggerExit rock", "rock: OnTriggerExit zone"}));
  scene.log.lines.clear();
  body.SetEnabled(true);
  scene.Step();
  body.MovePosition({10, 0, 0});
  scene.Step();
  EXPECT_EQ(scene.log.lines, (Lines{"zone: OnTriggerEnter rock", "rock: OnTriggerEnter zone",
                                    "zone: OnTriggerExit rock", "rock: OnTriggerExit zone"}));
}

// A walled level whose statics change at random (moved, carried by their area, switched, resized,
// layers and trigger flags changed, shaken a little, destroyed and remade), with bodies falling
// on it and walkers crossing it.
struct ChangingLevelRun {
  Lines log;
  std::vector<float> bodies;  // every body's position and velocity after each step
  long rebuilds = 0;
};

ChangingLevelRun RunChangingLevel(bool gatherEveryStep) {
  PhysicsScene scene;
  scene.World().SetRebuildStaticsEveryStep(gatherEveryStep);
  Random random(3);
  SceneObject& ground = scene.Object("ground", {0, -0.5f, 0});
  ground.AddComponent<BoxCollider>().size = {40, 1, 40};
  scene.Listen(ground);
  std::vector<SceneObject*> areas;
  for (int i = 0; i < 3; ++i) areas.push_back(&scene.Object("area" + std::to_string(i), {}));
  std::vector<SceneObject*> statics;
  int made = 0;
  auto makeStatic = [&] {
    const std::string name = "static" + std::to_string(made++);
    SceneObject& o = scene.Object(name, {random.Range(-8.f, 8.f), random.Range(0.f, 1.f), random.Range(-8.f, 8.f)},
                                  random.Range(0, 3) == 0 ? "Zone" : "Default");
    if (random.Range(0, 2) == 0) o.GetTransform().SetParent(&areas[random.Range(0, 3)]->GetTransform(), true);
    if (random.Range(0, 2) == 0) {
      auto& box = o.AddComponent<BoxCollider>();
      box.size = {random.Range(0.5f, 3.f), 1, random.Range(0.5f, 3.f)};
      box.isTrigger = random.Range(0, 3) != 0;
    } else {
      auto& sphere = o.AddComponent<SphereCollider>();
      sphere.radius = random.Range(0.3f, 1.5f);
      sphere.isTrigger = random.Range(0, 3) != 0;
    }
    scene.Listen(o);
    statics.push_back(&o);
  };
  for (int i = 0; i < 30; ++i) makeStatic();
  for (int i = 0; i < 10; ++i)
    scene.Walker("walker" + std::to_string(i), {-12, 0.5f, random.Range(-8.f, 8.f)}, {random.Range(0.12f, 0.2f), 0, 0},
                 0.4f);
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 12; ++i) {
    SceneObject& o = scene.Object("body" + std::to_string(i),
                                  {random.Range(-8.f, 8.f), random.Range(1.f, 5.f), random.Range(-8.f, 8.f)});
    if (i % 2)
      o.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    else
      o.AddComponent<SphereCollider>().radius = 0.3f;
    bodies.push_back(&o.AddComponent<Rigidbody>());
    bodies.back()->velocity = {random.Range(-2.f, 2.f), 0, random.Range(-2.f, 2.f)};
    scene.Listen(o);
  }

  ChangingLevelRun run;
  for (int step = 0; step < 160; ++step) {
    if (step % 4 == 0) {
      SceneObject& o = *statics[static_cast<std::size_t>(random.Range(0, static_cast<int>(statics.size())))];
      auto* collider = o.GetComponent<Collider>();
      switch (random.Range(0, 9)) {
        case 8:
          o.GetTransform().SetPosition(o.GetTransform().Position() + Vec3{random.Range(-0.1f, 0.1f), 0, 0});
          break;
        case 0:
          o.GetTransform().SetPosition(o.GetTransform().Position() +
                                       Vec3{random.Range(-2.f, 2.f), 0, random.Range(-2.f, 2.f)});
          break;
        case 1:
          areas[random.Range(0, 3)]->GetTransform().SetLocalPosition(
              {random.Range(-1.f, 1.f), 0, random.Range(-1.f, 1.f)});
          break;
        case 2: collider->SetEnabled(!collider->Enabled()); break;
        case 3: collider->isTrigger = !collider->isTrigger; break;
        case 4: o.SetLayer(o.Layer() == scene.Layer("Zone") ? scene.Layer("Default") : scene.Layer("Zone")); break;
        case 5:
          if (auto* box = o.GetComponent<BoxCollider>())
            box->size = box->size * random.Range(0.5f, 1.8f);
          else if (auto* sphere = o.GetComponent<SphereCollider>())
            sphere->radius *= random.Range(0.5f, 1.8f);
          break;
        case 6: o.GetTransform().SetParent(&areas[random.Range(0, 3)]->GetTransform(), random.Range(0, 2) == 0); break;
        default:
          scene.engine->Destroy(o);
          std::erase(statics, &o);
          makeStatic();
          break;
      }
    }
    if (step == 70) scene.World().IgnoreLayerCollision(scene.Layer("Player"), scene.Layer("Zone"));
    scene.log.Add("step " + std::to_string(step));  // an event one step late shows
    scene.Step();
    for (const Rigidbody* b : bodies) {
      const Vec3 p = b->GetTransform().Position();
      for (float f : {p.x, p.y, p.z, b->velocity.x, b->velocity.y, b->velocity.z}) run.bodies.push_back(f);
    }
  }
  run.log = scene.log.lines;
  run.rebuilds = scene.World().StaticRebuildCount();
  return run;
}

TEST(StaticCollidersTest, KeepingStaticsGivesTheSameStepsAsGatheringThemEveryStep) {
  const ChangingLevelRun kept = RunChangingLevel(false);
  const ChangingLevelRun every = RunChangingLevel(true);
  ASSERT_GT(kept.log.size(), 160u + 50u) << "the scene must make contacts for the comparison to mean anything";
  EXPECT_EQ(kept.log, every.log);
  ASSERT_EQ(kept.bodies.size(), every.bodies.size());
  EXPECT_EQ(std::memcmp(kept.bodies.data(), every.bodies.data(), kept.bodies.size() * sizeof(float)), 0)
      << "bodies must agree bit for bit";
  EXPECT_EQ(every.rebuilds, 160);
  EXPECT_LE(kept.rebuilds, 41) << "one change every fourth step, and the first";
  EXPECT_LT(kept.rebuilds, every.rebuilds / 3);
}

}  // namespace
}  // namespace physicstest
