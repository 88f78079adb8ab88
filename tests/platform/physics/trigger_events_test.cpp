// Trigger events: a kinematic body walking through a zone enters and exits once; pairs without a
// body or on ignored layers never fire; child colliders report to their body's object too; events
// of one step come in registration order, exits before enters; a collider leaving (disabled,
// deactivated, destroyed) ends its contacts at once and no event ever names a collider that is
// gone.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "physics_scene.h"
#include "platform/log/log.h"

namespace physicstest {
namespace {

using Lines = std::vector<std::string>;

TEST(TriggerEventsTest, AWalkerCrossingAZoneEntersOnceAndExitsOnceWhereTheShapesMeet) {
  PhysicsScene scene;
  scene.Zone("zone", {0, 0, 0}, {2, 2, 2});
  SceneObject& walker = scene.Walker("walker", {-4.05f, 0, 0}, {0.1f, 0, 0});
  int inside = 0;  // enters minus exits heard by the zone
  int crossings = 0;
  bool wasOverlapping = false;
  for (int i = 0; i < 90; ++i) {
    scene.Step();
    float x = walker.GetTransform().Position().x;
    inside = scene.log.Count("zone: OnTriggerEnter walker") - scene.log.Count("zone: OnTriggerExit walker");
    bool overlapping = std::fabs(x) < 1.5f;  // zone half width plus the walker's radius
    EXPECT_EQ(inside, overlapping ? 1 : 0) << "walker at x = " << x;
    crossings += overlapping != wasOverlapping;
    wasOverlapping = overlapping;
  }
  EXPECT_EQ(crossings, 2);
  EXPECT_EQ(scene.log.lines, (Lines{"zone: OnTriggerEnter walker", "walker: OnTriggerEnter zone",
                                    "zone: OnTriggerExit walker", "walker: OnTriggerExit zone"}));
}

TEST(TriggerEventsTest, PairsWithoutARigidbodyNeverFire) {
  PhysicsScene scene;
  scene.Zone("zone-a", {0, 0, 0}, {2, 2, 2});
  scene.Zone("zone-b", {0.5f, 0, 0}, {2, 2, 2});
  SceneObject& wall = scene.Object("wall", {0, 0, 0});
  wall.AddComponent<BoxCollider>();
  scene.Listen(wall);
  SceneObject& ball = scene.Object("ball", {0, 0.5f, 0});
  ball.AddComponent<SphereCollider>().isTrigger = true;
  scene.Listen(ball);
  scene.Step(5);
  EXPECT_TRUE(scene.log.lines.empty());
  EXPECT_EQ(scene.World().TouchingPairCount(), 0u);

  // The same place with a body in it does fire, for every zone it overlaps.
  scene.Walker("walker", {0.2f, 0, 0}, {});
  scene.Step();
  EXPECT_EQ(scene.log.Count("walker: OnTriggerEnter zone-a"), 1);
  EXPECT_EQ(scene.log.Count("walker: OnTriggerEnter zone-b"), 1);
  EXPECT_EQ(scene.log.Count("walker: OnTriggerEnter ball"), 1);
  EXPECT_EQ(scene.log.Count("wall: OnTriggerEnter walker"), 0) << "a kinematic body against a solid: nothing";
}

TEST(TriggerEventsTest, IgnoredLayerPairsNeverFire) {
  PhysicsScene scene(R"({"ignore": [["Player", "Zone"]]})");
  EXPECT_TRUE(scene.World().GetIgnoreLayerCollision(scene.Layer("Player"), scene.Layer("Zone")));
  EXPECT_TRUE(scene.World().GetIgnoreLayerCollision(scene.Layer("Zone"), scene.Layer("Player")));
  EXPECT_FALSE(scene.World().GetIgnoreLayerCollision(scene.Layer("Default"), scene.Layer("Zone")));
  scene.Zone("zone", {0, 0, 0}, {2, 2, 2});
  scene.Walker("player", {-3, 0, 0}, {0.1f, 0, 0}, 0.5f, "Player");
  scene.Walker("villager", {-3, 0, 0.2f}, {0.1f, 0, 0}, 0.5f, "Default");
  scene.Step(60);
  EXPECT_EQ(scene.log.lines, (Lines{"zone: OnTriggerEnter villager", "villager: OnTriggerEnter zone",
                                    "zone: OnTriggerExit villager", "villager: OnTriggerExit zone"}));

  // The matrix can change at run time: the player now walks back in.
  scene.World().IgnoreLayerCollision(scene.Layer("Player"), scene.Layer("Zone"), false);
  scene.log.lines.clear();
  scene.engine->AllObjects()[1]->GetComponent<Mover>()->stepMove = {-0.1f, 0, 0};
  scene.Step(30);
  EXPECT_EQ(scene.log.Count("zone: OnTriggerEnter player"), 1);
}

TEST(TriggerEventsTest, AChildColliderOfABodyReportsToItsOwnObjectThenToTheBodysObject) {
  PhysicsScene scene;
  scene.Zone("zone", {0, 0, 0}, {2, 2, 2});
  SceneObject& hero = scene.Object("hero", {-3, 0, 0}, "Player");
  auto& body = hero.AddComponent<Rigidbody>();
  body.isKinematic = true;
  scene.Listen(hero);
  SceneObject& feet = scene.Object("feet", {}, "Player");
  feet.GetTransform().SetParent(&hero.GetTransform(), false);
  feet.GetTransform().SetLocalPosition({0, -0.5f, 0});
  auto& sphere = feet.AddComponent<SphereCollider>();
  scene.Listen(feet);
  EXPECT_EQ(sphere.attachedRigidbody(), &body);

  scene.Step();
  EXPECT_TRUE(scene.log.lines.empty());
  hero.GetTransform().SetLocalPosition({0, 0, 0});
  scene.Step();
  EXPECT_EQ(scene.log.lines,
            (Lines{"zone: OnTriggerEnter feet", "feet: OnTriggerEnter zone", "hero: OnTriggerEnter zone"}));

  // Without its body the child is static: the pair with the static zone ends.
  scene.log.lines.clear();
  body.SetEnabled(false);
  EXPECT_EQ(sphere.attachedRigidbody(), nullptr);
  scene.Step();
  EXPECT_EQ(scene.log.lines, (Lines{"zone: OnTriggerExit feet", "feet: OnTriggerExit zone"}));
}

TEST(TriggerEventsTest, EventsOfOneStepComeInRegistrationOrderExitsFirst) {
  for (bool eastFirst : {false, true}) {
    SCOPED_TRACE(eastFirst ? "east zone registered first" : "west zone registered first");
    PhysicsScene scene;
    const char* first = eastFirst ? "east" : "west";
    const char* second = eastFirst ? "west" : "east";
    scene.Zone(first, {eastFirst ? 0.5f : -0.5f, 0, 0}, {2, 2, 2});
    scene.Zone(second, {eastFirst ? -0.5f : 0.5f, 0, 0}, {2, 2, 2});
    scene.Zone("far", {20, 0, 0}, {2, 2, 2});
    SceneObject& walker = scene.Walker("walker", {0, 10, 0}, {});
    scene.Step();
    ASSERT_TRUE(scene.log.lines.empty());

    // Into both zones in one step.
    walker.GetTransform().SetLocalPosition({0, 0, 0});
    scene.Step();
    std::string a = first, b = second;
    EXPECT_EQ(scene.log.lines, (Lines{a + ": OnTriggerEnter walker", "walker: OnTriggerEnter " + a,
                                      b + ": OnTriggerEnter walker", "walker: OnTriggerEnter " + b}));

    // From both to the far zone in one step: both exits, in the same order, then the enter.
    scene.log.lines.clear();
    walker.GetTransform().SetLocalPosition({20, 0, 0});
    scene.Step();
    EXPECT_EQ(scene.log.lines, (Lines{a + ": OnTriggerExit walker", "walker: OnTriggerExit " + a,
                                      b + ": OnTriggerExit walker", "walker: OnTriggerExit " + b,
                                      "far: OnTriggerEnter walker", "walker: OnTriggerEnter far"}));
  }
}

// Ways a collider stops being there while it overlaps a zone; each ends the pair at once.
struct LeaveCase {
  std::string name;
  std::function<void(PhysicsScene&, SceneObject& walker, SceneObject& zone)> leave;
  Lines heard;  // right after `leave` (and the end of the frame, for deferred destruction)
};

std::vector<LeaveCase> LeaveCases() {
  return {
      {"walker's collider disabled",
       [](PhysicsScene&, SceneObject& w, SceneObject&) { w.GetComponent<SphereCollider>()->SetEnabled(false); },
       {"zone: OnTriggerExit walker", "walker: OnTriggerExit zone"}},
      {"walker deactivated: its own listener has stopped first",
       [](PhysicsScene&, SceneObject& w, SceneObject&) { w.SetActive(false); }, {"zone: OnTriggerExit walker"}},
      {"walker destroyed at the end of the frame",
       [](PhysicsScene& s, SceneObject& w, SceneObject&) {
         s.engine->Destroy(w);
         s.engine->Frame(0.001f);  // shorter than a step: only the destruction happens
       },
       {"zone: OnTriggerExit walker"}},
      {"walker destroyed at once",
       [](PhysicsScene& s, SceneObject& w, SceneObject&) { s.engine->DestroyImmediate(w); },
       {"zone: OnTriggerExit walker"}},
      {"walker's collider component destroyed at once",
       [](PhysicsScene& s, SceneObject& w, SceneObject&) { s.engine->DestroyImmediate(*w.GetComponent<SphereCollider>()); },
       {"zone: OnTriggerExit walker", "walker: OnTriggerExit zone"}},
      {"zone destroyed at once",
       [](PhysicsScene& s, SceneObject&, SceneObject& z) { s.engine->DestroyImmediate(z); }, {"walker: OnTriggerExit zone"}},
  };
}

TEST(TriggerEventsTest, ACollidingLeavingAZoneEndsThePairAtOnce) {
  for (const LeaveCase& c : LeaveCases()) {
    SCOPED_TRACE(c.name);
    PhysicsScene scene;
    SceneObject& zone = scene.Zone("zone", {0, 0, 0}, {2, 2, 2});
    SceneObject& walker = scene.Walker("walker", {0, 0, 0}, {});
    scene.Step();
    ASSERT_EQ(scene.log.lines.size(), 2u);
    ASSERT_EQ(scene.World().TouchingPairCount(), 1u);
    scene.log.lines.clear();
    c.leave(scene, walker, zone);
    EXPECT_EQ(scene.log.lines, c.heard);
    EXPECT_EQ(scene.World().TouchingPairCount(), 0u);
    scene.log.lines.clear();
    scene.Step(3);
    EXPECT_TRUE(scene.log.lines.empty()) << "nothing more once it has left";
  }
}

TEST(TriggerEventsTest, AReenabledColliderEntersAgain) {
  PhysicsScene scene;
  scene.Zone("zone", {0, 0, 0}, {2, 2, 2});
  SceneObject& walker = scene.Walker("walker", {0, 0, 0}, {});
  scene.Step();
  auto* sphere = walker.GetComponent<SphereCollider>();
  sphere->SetEnabled(false);
  scene.Step();
  scene.log.lines.clear();
  sphere->SetEnabled(true);
  EXPECT_TRUE(scene.log.lines.empty()) << "enters come from the step";
  scene.Step();
  EXPECT_EQ(scene.log.lines, (Lines{"zone: OnTriggerEnter walker", "walker: OnTriggerEnter zone"}));
}

TEST(TriggerEventsTest, AListenerDestroyingTheOtherColliderCutsShortTheEventsThatWouldNameIt) {
  PhysicsScene scene;
  SceneObject& zone = scene.Zone("zone", {0, 0, 0}, {2, 2, 2});
  scene.Walker("first", {0, 10, 0}, {});
  scene.Walker("second", {0, 10, 0}, {});
  scene.Walker("third", {0, 10, 0}, {});
  // The zone hears "first" enter and destroys it and "second" at once, from inside the event.
  zone.GetComponent<ContactRecorder>()->hook = [&](const std::string& event, Collider& other) {
    if (event != "OnTriggerEnter" || other.Owner().Name() != "first") return;
    for (SceneObject* o : scene.engine->AllObjects())
      if (o->Name() == "second") scene.engine->DestroyImmediate(*o);
    scene.engine->DestroyImmediate(other.Owner());
  };
  scene.Step();
  auto ground = [](Transform& t) { t.SetLocalPosition({t.LocalPosition().x, 0, t.LocalPosition().z}); };
  for (SceneObject* o : scene.engine->AllObjects()) ground(o->GetTransform());
  ground(zone.GetTransform());
  scene.Step();
  // "second" never entered, so it is owed no exit; "first" had entered the zone's side only.
  EXPECT_EQ(scene.log.lines, (Lines{"zone: OnTriggerEnter first", "zone: OnTriggerExit first",
                                    "zone: OnTriggerEnter third", "third: OnTriggerEnter zone"}));
  scene.log.lines.clear();
  scene.Step(2);
  EXPECT_TRUE(scene.log.lines.empty());
}

TEST(TriggerEventsTest, AListenerThatThrowsIsLoggedAndTheOthersStillHear) {
  PhysicsScene scene;
  SceneObject& zone = scene.Zone("zone", {0, 0, 0}, {2, 2, 2});
  zone.GetComponent<ContactRecorder>()->hook = [](const std::string&, Collider&) {
    throw std::runtime_error("zone broke");
  };
  scene.Listen(zone).name = "zone-second";
  scene.Walker("walker", {0, 0, 0}, {});
  log::ScopedLogCapture capture;
  scene.Step();
  EXPECT_EQ(scene.log.lines, (Lines{"zone: OnTriggerEnter walker", "zone-second: OnTriggerEnter walker",
                                    "walker: OnTriggerEnter zone"}));
  EXPECT_TRUE(capture.Contains("zone/", log::Level::Error));
  EXPECT_TRUE(capture.Contains("OnTriggerEnter: zone broke", log::Level::Error));
}

TEST(TriggerEventsTest, DisabledListenersHearNothing) {
  PhysicsScene scene;
  SceneObject& zone = scene.Zone("zone", {0, 0, 0}, {2, 2, 2});
  zone.GetComponent<ContactRecorder>()->SetEnabled(false);
  scene.Walker("walker", {0, 0, 0}, {});
  scene.Step();
  EXPECT_EQ(scene.log.lines, (Lines{"walker: OnTriggerEnter zone"}));
}

}  // namespace
}  // namespace physicstest
