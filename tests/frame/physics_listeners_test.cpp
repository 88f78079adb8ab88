#include <gtest/gtest.h>

#include "economy/physics/trigger_exit.h"
#include "frame/physics/physics_listeners.h"
#include "frame/views/scene_view.h"
#include "platform/ecs/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/engine.h"
#include "support/temp_assets.h"

namespace mh::physics_listeners_test {

using engine::ecs::Entity;
using engine::physics::BoxCollider;
using engine::physics::Collider;
using engine::physics::Rigidbody;
using engine::physics::SphereCollider;

constexpr float kFrame = 1.f / 60.f;

struct ZoneMark {};

// Records the order in which a zone heard trigger-enters.
struct EnterLog : engine::Component, engine::physics::IContactListener {
  std::vector<Collider*> enters;
  void OnTriggerEnter(Collider& other) override { enters.push_back(&other); }
};

class Listeners : public ::testing::Test {
 protected:
  Listeners() {
    assets.WriteScenes(0);
    engine.ReadBuildSettings();
  }

  // A static trigger zone whose entity hears enters and exits.
  Entity MakeZone(engine::Vec3 at) {
    Entity e = world.NewEntity();
    world.Add<ZoneMark>(e);  // so that removing a signal never empties the entity
    engine::SceneObject& zone = engine.CreateObject("zone");
    zone.GetTransform().localPosition = at;
    auto& box = zone.AddComponent<BoxCollider>();
    box.size = {4, 2, 4};
    box.isTrigger = true;
    auto& ref = zone.AddComponent<EntityRef>();
    ref.Entity = e;
    ref.World = &world;
    zone.AddComponent<TriggerListener>().EntityInit(e, world, true);
    zone.AddComponent<TriggerExitListener>().EntityInit(e, world, true);
    zoneObject = &zone;
    return e;
  }
  // A moving entity: a kinematic body whose collider sits on a child object.
  engine::SceneObject& MakeMover(Entity e, engine::Vec3 at) {
    engine::SceneObject& mover = engine.CreateObject("mover");
    mover.GetTransform().localPosition = at;
    auto& body = mover.AddComponent<Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    auto& ref = mover.AddComponent<EntityRef>();
    ref.Entity = e;
    ref.World = &world;
    engine::SceneObject& child = engine.CreateObject("collider");
    child.GetTransform().SetParent(&mover.GetTransform(), false);
    child.AddComponent<SphereCollider>().radius = 0.5f;
    return mover;
  }
  void Frame() { engine.Frame(kFrame); }

  testsupport::TempAssets assets;
  engine::Engine engine{{assets.Root(), 1}};
  engine::ecs::World world;
  engine::SceneObject* zoneObject = nullptr;
};

TEST_F(Listeners, AMoverPassingThroughAZoneGivesOneEnterAndOneExitNamingItsEntity) {
  Entity zone = MakeZone({0, 0, 0});
  Entity player = world.NewEntity();
  world.Add<SceneView>(player);
  engine::SceneObject& mover = MakeMover(player, {-6, 0, 0});
  auto* body = mover.GetComponent<Rigidbody>();

  int enters = 0, exits = 0;
  for (int frame = 0; frame < 120; ++frame) {
    body->MovePosition({-6 + frame * 0.1f, 0, 0});
    Frame();
    if (world.Has<Triggered>(zone)) {
      ++enters;
      EXPECT_EQ(world.Get<Triggered>(zone).Other, player);
      EXPECT_EQ(world.Get<Triggered>(zone).OtherCollider.Get(), mover.GetComponentInChildren<SphereCollider>());
      world.Del<Triggered>(zone);  // what the end of the frame does in the game
    }
    if (world.Has<TriggerExit>(zone)) {
      ++exits;
      EXPECT_EQ(world.Get<TriggerExit>(zone).Other, player);
      world.Del<TriggerExit>(zone);
    }
  }
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 1);
}

TEST_F(Listeners, AnObjectWithoutEntityIsReportedAsTheNullEntity) {
  Entity zone = MakeZone({0, 0, 0});
  engine::SceneObject& stray = engine.CreateObject("stray");
  stray.AddComponent<Rigidbody>().isKinematic = true;
  stray.AddComponent<SphereCollider>();
  Frame();
  Frame();
  ASSERT_TRUE(world.Has<Triggered>(zone));
  EXPECT_TRUE(world.Get<Triggered>(zone).Other.IsNull());
}

TEST_F(Listeners, TwoEntersInOneStepLeaveOneSignalNamingTheLaterCollider) {
  Entity zone = MakeZone({0, 0, 0});
  auto& log = zoneObject->AddComponent<EnterLog>();
  Entity a = world.NewEntity(), b = world.NewEntity();
  MakeMover(a, {1, 0, 0});
  MakeMover(b, {-1, 0, 0});
  Frame();
  Frame();
  ASSERT_EQ(log.enters.size(), 2u) << "both contacts happened";
  ASSERT_TRUE(world.Has<Triggered>(zone));
  EXPECT_EQ(world.Get<Triggered>(zone).OtherCollider.Get(), log.enters.back());
}

TEST_F(Listeners, AnExitListenerNeverSpawnedFindsItsEntityOnItsObject) {
  Entity zoneEntity = world.NewEntity();
  world.Add<ZoneMark>(zoneEntity);
  engine::SceneObject& zone = engine.CreateObject("zone");
  auto& box = zone.AddComponent<BoxCollider>();
  box.size = {2, 2, 2};
  box.isTrigger = true;
  auto& ref = zone.AddComponent<EntityRef>();
  ref.Entity = zoneEntity;
  ref.World = &world;
  auto& exitListener = zone.AddComponent<TriggerExitListener>();  // no EntityInit

  Entity e = world.NewEntity();
  engine::SceneObject& mover = MakeMover(e, {0, 0, 0});
  Frame();
  Frame();  // the first physics step comes with the second frame
  mover.GetComponent<Rigidbody>()->MovePosition({10, 0, 0});
  Frame();
  Frame();
  ASSERT_TRUE(world.Has<TriggerExit>(zoneEntity));
  EXPECT_EQ(world.Get<TriggerExit>(zoneEntity).Other, e);
  EXPECT_EQ(exitListener.Entity, zoneEntity);
}

TEST_F(Listeners, RefsPutTheirBodyAndColliderOnTheEntity) {
  Entity e = world.NewEntity();
  engine::SceneObject& object = engine.CreateObject("thing");
  auto& sphere = object.AddComponent<SphereCollider>();
  object.AddComponent<ColliderRef>().EntityInit(e, world, true);
  EXPECT_EQ(world.Get<ColliderComponent>(e).OwnCollider.Get(), &sphere) << "unauthored, it takes the own collider";
}

TEST_F(Listeners, ScaledRadiusUsesTheLargestAbsoluteScaleAndNeverReachesZero) {
  engine::SceneObject& object = engine.CreateObject("ball");
  auto& sphere = object.AddComponent<SphereCollider>();
  sphere.radius = 0.5f;
  object.GetTransform().localScale = {1, -3, 2};
  EXPECT_FLOAT_EQ(PhysicsExtensions::GetScaledRadius(sphere), 1.5f);
  sphere.radius = 0;
  EXPECT_FLOAT_EQ(PhysicsExtensions::GetScaledRadius(sphere), 1e-5f);
}

}  // namespace mh::physics_listeners_test
