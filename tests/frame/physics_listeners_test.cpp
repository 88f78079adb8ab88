/*
 * Tests how physics contacts become signals on ECS entities, for trigger zones and for solid
 * collisions. The first fixture wires colliders, entity references and listeners by hand, steps
 * the engine and reads the signals straight from its own world; nothing there clears them, so a
 * test does so itself where it counts. The second fixture starts a real runner, whose probe
 * systems copy the collision signals at two points of the frame, so tests compare what consumers
 * saw with what was left later. In both, objects must be built and bound to entities before the
 * frames that make them touch.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "economy/physics/trigger_exit.h"
#include "frame/containers/mono_container.h"
#include "composition/game_content.h"
#include "frame/physics/physics_listeners.h"
#include "frame/runner/ecs_startup.h"
#include "frame/runner/systems_provider.h"
#include "frame/views/scene_view.h"
#include "frame/views/view_element.h"
#include "platform/ecs/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/engine.h"
#include "support/shell.h"
#include "support/temp_assets.h"

namespace mh::physics_listeners_test {

using engine::ecs::Entity;
using engine::physics::BoxCollider;
using engine::physics::Collider;
using engine::physics::Rigidbody;
using engine::physics::SphereCollider;

// A single frame of this length need not run a physics step, so tests that place overlapping
// objects run two frames before checking for a signal.
constexpr float kFrame = 1.f / 60.f;

struct ZoneMark {};

// Records the order in which a zone heard trigger-enters.
struct EnterLog : engine::Component, engine::physics::IContactListener {
  // Borrowed pointers, good for comparing identity while the colliders live. The order is the
  // physics world's own, which a test can use as its reference instead of assuming which contact
  // comes first.
  std::vector<Collider*> enters;
  void OnTriggerEnter(Collider& other) override { enters.push_back(&other); }
};

// Binds listeners to entities directly, with no runner and no systems, so a signal stays on its
// entity until a test deletes it.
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
    zone.GetTransform().SetLocalPosition(at);
    auto& box = zone.AddComponent<BoxCollider>();
    box.size = {4, 2, 4};
    box.isTrigger = true;
    // The reference lets a listener on some other object resolve this one to its entity; the
    // listeners below are given the entity directly.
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
    mover.GetTransform().SetLocalPosition(at);
    auto& body = mover.AddComponent<Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    auto& ref = mover.AddComponent<EntityRef>();
    ref.Entity = e;
    ref.World = &world;
    engine::SceneObject& child = engine.CreateObject("collider");
    // Passing false keeps the child's local position, so the sphere is centred on the mover. The
    // reference and body stay on the parent, so a listener that is handed this collider has to
    // look above it to find the entity.
    child.GetTransform().SetParent(&mover.GetTransform(), false);
    child.AddComponent<SphereCollider>().radius = 0.5f;
    return mover;
  }
  void Frame() { engine.Frame(kFrame); }

  testsupport::TempAssets assets;
  // Built from the asset root, so the assets member has to be declared before it.
  engine::Engine engine{{assets.Root(), 1}};
  engine::ecs::World world;
  engine::SceneObject* zoneObject = nullptr;
};

// The zone spans x from -2 to 2 and the sphere has radius 0.5, so they overlap while the mover's x
// is between -2.5 and 2.5. At 0.1 a frame from -6, that is roughly frames 35 to 85, and the last
// target is 5.9, well clear of the far side.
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
      // Without this the same signal would be found again on the next frame and the counter would
      // count frames, not enters.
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

// The stray object has a body and a collider but no entity reference. The signal must still be
// raised, with a null entity in it, so code that reads Other has to allow for null.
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

TEST_F(Listeners, TwoEntersInOneStepLeaveOneSignalNamingTheLaterColliderAndListingBoth) {
  Entity zone = MakeZone({0, 0, 0});
  auto& log = zoneObject->AddComponent<EnterLog>();
  Entity a = world.NewEntity(), b = world.NewEntity();
  // Centres at 1 and -1 with radius 0.5 put both spheres inside the zone while leaving a gap of 1
  // between them, so the only contacts are with the zone.
  MakeMover(a, {1, 0, 0});
  MakeMover(b, {-1, 0, 0});
  Frame();
  Frame();
  ASSERT_EQ(log.enters.size(), 2u) << "both contacts happened";
  ASSERT_TRUE(world.Has<Triggered>(zone));
  // Which mover is reported first is not fixed, so the expected collider comes from the log and
  // the checks below accept a and b in either order.
  EXPECT_EQ(world.Get<Triggered>(zone).OtherCollider.Get(), log.enters.back());
  const std::vector<Entity>& others = world.Get<Triggered>(zone).Others;
  ASSERT_EQ(others.size(), 2u) << "neither arrival is lost";
  EXPECT_NE(others[0], others[1]);
  EXPECT_TRUE((others[0] == a || others[0] == b) && (others[1] == a || others[1] == b));
  EXPECT_EQ(others.back(), world.Get<Triggered>(zone).Other);
}

// The listener gets its entity from the reference on its own object when it is first needed, and
// keeps it in its Entity field, which the last check reads.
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
  // The enter has to happen first, as an exit needs an earlier overlap. At x = 10 the sphere is
  // far outside the zone, which ends at x = 1.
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
  object.GetTransform().SetLocalScale({1, -3, 2});
  // The scales 1, -3 and 2 have 3 as their largest absolute value, and 0.5 * 3 = 1.5. With a zero
  // radius the product is 0, so the lower bound of 1e-5 is returned instead.
  EXPECT_FLOAT_EQ(PhysicsExtensions::GetScaledRadius(sphere), 1.5f);
  sphere.radius = 0;
  EXPECT_FLOAT_EQ(PhysicsExtensions::GetScaledRadius(sphere), 1e-5f);
}

// --- solid contacts, through the runner's frame

// A system made of a function: where the game's consumers of contacts stand.
class Probe : public engine::ecs::System {
 public:
  explicit Probe(std::function<void(engine::ecs::World&)> run) : _run(std::move(run)) {}
  void Inject(engine::ecs::Injector& in) override { _world = &in.World(); }
  // Uses the world stored by Inject, so Inject must have run first; until then the pointer is
  // null.
  void Run() override { _run(*_world); }

 private:
  std::function<void(engine::ecs::World&)> _run;
  engine::ecs::World* _world = nullptr;
};

class ProbeProvider : public engine::Component, public ISystemsProvider {
 public:
  std::function<void(engine::ecs::World&)> run;
  std::unique_ptr<engine::ecs::SystemCollection> GetSystems(engine::ecs::World& world, engine::ecs::SystemCollection&,
                                                            engine::ecs::SystemCollection&) override {
    auto own = std::make_unique<engine::ecs::SystemCollection>(world, "Probe");
    // The lambda holds the provider and looks up its run function at each call, so the provider
    // must outlive the collection and run must be set before the first frame.
    own->Add<Probe>([this](engine::ecs::World& w) { run(w); });
    return own;
  }
};

// Destroys its object when it is hit, as a projectile does, during the physics step.
struct BurstOnHit : engine::Component, engine::physics::IContactListener {
  void OnCollisionEnter(const engine::physics::Collision&) override { GetEngine().DestroyImmediate(Owner()); }
};

// The game scene's runner with the physics listeners' provider as the game scene lists it: a probe
// where the contacts' consumers stand, then the provider (its removals are in the per-frame
// end-of-frame collection), and a probe in the late collection.
class Contacts : public ::testing::Test {
 protected:
  Contacts() {
    RegisterGameContent(engine.Registry());
    assets.WriteScenes(1);  // physics steps of 0.02 s
    const std::string provider = "config/providers/uphysics.json";  // the game scene's own
    // Copied under the same relative path that Load is given further down, so it must be written
    // before that call.
    assets.Write(provider, testsupport::ReadFile(std::filesystem::path(MURKHOLD_ASSETS_DIR) / provider));
    engine.ReadBuildSettings();
    engine.CreateObject("app").AddComponent<AppContainer>().Init();
    engine::SceneObject& runnerObject = engine.CreateObject("ecs");
    // Kept inactive while the components and both provider lists are filled in, so that the runner
    // starts with everything in place. The world pointer is taken only after activation.
    runnerObject.SetActive(false);
    auto& runner = runnerObject.AddComponent<EcsStartup>();
    auto& consumers = runnerObject.AddComponent<ProbeProvider>();
    auto& late = runnerObject.AddComponent<ProbeProvider>();
    consumers.run = [this](engine::ecs::World& w) {
      // The consumer runs before the snapshot, so seen holds what a system placed after it would
      // find. Most tests leave consume empty, hence the check.
      if (consume) consume(w);
      seen = Snapshot(w);
    };
    late.run = [this](engine::ecs::World& w) { seenLate = Snapshot(w); };
    // The order matters: the probe comes ahead of the provider that removes the signals.
    runner.SystemProviders() = {&consumers, &engine.Assets().Load(provider)};
    runner.LateUpdateSystemProviders() = {&late};
    runnerObject.SetActive(true);
    world = runner.World();
  }

  // Copies each signal by value, so the result outlasts its removal from the world, while object
  // handles inside the copy still turn null once their object is destroyed. The key is the
  // entity's index alone.
  static std::map<std::uint32_t, Collidied> Snapshot(engine::ecs::World& w) {
    std::map<std::uint32_t, Collidied> out;
    for (Entity e : w.Filter<Collidied>().End()) out[e.index] = w.Get<Collidied>(e);
    return out;
  }

  // The object spawned on a fresh entity through its view element, with a collision listener on
  // the object that hears the contacts (the one with the collider or the body).
  Entity Spawn(engine::SceneObject& object, engine::SceneObject& hearing) {
    auto& element = object.AddComponent<ViewElement>();
    // The listener is registered with the view element before Spawn, which is what binds it to the
    // entity; it may sit on a child of the spawned object.
    element.AddViewComponent(hearing.AddComponent<CollisionListener>());
    Entity e = world->NewEntity();
    element.Spawn(e, *world);
    return e;
  }
  // A static wall whose face towards -x is at x = 2.5; its collider and listener sit on a child.
  Entity Wall() {
    engine::SceneObject& wall = engine.CreateObject("wall");
    wall.GetTransform().SetLocalPosition({3, 0, 0});
    engine::SceneObject& stone = engine.CreateObject("stone");
    stone.GetTransform().SetParent(&wall.GetTransform(), false);
    wallCollider = &stone.AddComponent<BoxCollider>();
    wallCollider->size = {1, 4, 4};
    return Spawn(wall, stone);
  }
  // A ball flying along +x at 10 m/s (0.2 m a physics step), like a projectile.
  Entity Ball(engine::Vec3 at) {
    engine::SceneObject& ball = engine.CreateObject("ball");
    ball.GetTransform().SetLocalPosition(at);
    auto& body = ball.AddComponent<Rigidbody>();
    body.useGravity = false;
    body.velocity = {10, 0, 0};
    ball.AddComponent<SphereCollider>().radius = 0.25f;
    return Spawn(ball, ball);
  }
  // Needs a live entity that still has its SceneView, so call it before deleting the entity.
  engine::SceneObject* ObjectOf(Entity e) { return world->Get<SceneView>(e).SceneObject.Get(); }

  // Frames until the consumers see a contact: how many, or -1.
  int FramesUntilContact(float dt, int max = 60) {
    // Each frame replaces seen, so the loop stops on the very frame of the contact, counting from
    // 1. From x = 0 a ball has 2.5 - 0.25 = 2.25 to cover at 10 m/s, about 0.225 s, well inside 60
    // frames of 1/60 s.
    for (int i = 1; i <= max; ++i) {
      engine.Frame(dt);
      if (!seen.empty()) return i;
    }
    return -1;
  }

  testsupport::TempAssets assets;
  engine::Engine engine{{assets.Root(), 1}};
  engine::ecs::World* world = nullptr;
  BoxCollider* wallCollider = nullptr;
  std::function<void(engine::ecs::World&)> consume;
  // Both maps are overwritten whenever their probe runs, so a reference into one is good only
  // until the next frame.
  std::map<std::uint32_t, Collidied> seen, seenLate;
};

// Each side gets its own signal describing the other, so the normal and the relative velocity
// change sign between wall and ball.
TEST_F(Contacts, ABodyHittingAColliderRaisesTheContactOnBothEntitiesUntilTheEndOfThatFrame) {
  Entity wall = Wall();
  Entity ball = Ball({0, 0, 0});
  engine::SceneObject* ballObject = ObjectOf(ball);
  ASSERT_GT(FramesUntilContact(1.f / 60), 0) << "the ball never reached the wall";

  ASSERT_EQ(seen.count(wall.index), 1u);
  const Collidied& onWall = seen.at(wall.index);
  EXPECT_EQ(onWall.Other, ball);
  EXPECT_EQ(onWall.Contact.OtherObject.Get(), ballObject);
  EXPECT_EQ(onWall.Contact.OtherBody.Get(), ballObject->GetComponent<Rigidbody>());
  EXPECT_EQ(onWall.Contact.OtherCollider.Get(), ballObject->GetComponent<SphereCollider>());
  EXPECT_NEAR(onWall.Contact.Point.x, 2.5f, 0.05f) << "on the wall's face";
  EXPECT_GT(onWall.Contact.Normal.x, 0.99f) << "from the ball towards the wall";
  EXPECT_FLOAT_EQ(onWall.Contact.RelativeVelocity.x, -10) << "the wall's velocity minus the ball's";

  ASSERT_EQ(seen.count(ball.index), 1u);
  const Collidied& onBall = seen.at(ball.index);
  EXPECT_EQ(onBall.Other, wall) << "the wall's collider is on a child: its parent's entity";
  EXPECT_EQ(onBall.Contact.OtherCollider.Get(), wallCollider);
  EXPECT_EQ(onBall.Contact.OtherBody.Get(), nullptr) << "a static collider";
  EXPECT_EQ(onBall.Contact.OtherObject.Get(), &wallCollider->Owner());
  EXPECT_LT(onBall.Contact.Normal.x, -0.99f);
  EXPECT_FLOAT_EQ(onBall.Contact.RelativeVelocity.x, 10);

  EXPECT_TRUE(seenLate.empty()) << "removed by the per-frame collection's end-of-frame step";
  EXPECT_TRUE(world->Filter<Collidied>().End().Empty());
  engine.Frame(1.f / 60);
  EXPECT_TRUE(seen.empty()) << "the ball rests on the wall: no new contact, and the old one is gone";
}

// The ball is destroyed inside the physics step, before the consumers run. Point, normal and
// velocity are plain values and survive; the three object handles read as null.
TEST_F(Contacts, TheCopyOfAContactOutlivesTheOtherObjectDestroyedInTheSameStep) {
  Entity wall = Wall();
  Entity ball = Ball({0, 0, 0});
  ObjectOf(ball)->AddComponent<BurstOnHit>();
  ASSERT_GT(FramesUntilContact(0.06f), 0);
  ASSERT_EQ(seen.count(wall.index), 1u);
  const Collidied& onWall = seen.at(wall.index);
  EXPECT_EQ(onWall.Other, ball) << "the handle is kept; the entity may be gone";
  EXPECT_EQ(onWall.Contact.OtherObject.Get(), nullptr);
  EXPECT_EQ(onWall.Contact.OtherBody.Get(), nullptr);
  EXPECT_EQ(onWall.Contact.OtherCollider.Get(), nullptr);
  EXPECT_NEAR(onWall.Contact.Point.x, 2.5f, 0.05f);
  EXPECT_GT(onWall.Contact.Normal.x, 0.99f);
  EXPECT_FLOAT_EQ(onWall.Contact.RelativeVelocity.x, -10);
}

TEST_F(Contacts, AConsumerThatDestroysTheOtherEntityLeavesTheContactReadableForLaterSystems) {
  Entity wall = Wall();
  Entity ball = Ball({0, 0, 0});
  // A projectile's hit handler: it destroys the projectile, object and all, at once.
  consume = [&](engine::ecs::World& w) {
    // Acts once: after the ball is deleted the liveness check returns early. The object goes first
    // because finding it reads a component of the entity.
    if (!w.Has<Collidied>(wall) || !w.IsAlive(ball)) return;
    engine.DestroyImmediate(*ObjectOf(ball));
    w.DelEntity(ball);
  };
  ASSERT_GT(FramesUntilContact(1.f / 60), 0);
  ASSERT_EQ(seen.count(wall.index), 1u);
  EXPECT_FALSE(world->IsAlive(ball));
  EXPECT_EQ(seen.count(ball.index), 0u) << "the destroyed entity's own signal went with it";
  EXPECT_EQ(seen.at(wall.index).Contact.OtherObject.Get(), nullptr);
  EXPECT_GT(seen.at(wall.index).Contact.Normal.x, 0.99f);
}

// The fronts of the balls start at x = 2.35 and 1.95, so they are 0.15 and 0.55 from the wall at
// 2.5. At 0.2 a step that takes one step and three, and a 0.06 s frame runs exactly three. With z
// at -1 and 1 the balls miss each other but both hit the wall, which spans z from -2 to 2.
TEST_F(Contacts, SeveralContactsInOneFrameAreAllKeptUntilItsEndAndTheLaterOneWinsPerEntity) {
  Entity wall = Wall();
  Entity early = Ball({2.1f, 0, -1});  // touches in the frame's first physics step
  Entity late = Ball({1.7f, 0, 1});    // in its third
  engine.Frame(0.06f);
  EXPECT_EQ(engine.Extension<engine::physics::PhysicsWorld>().StepCount(), 3);
  // Three signals for two contacts: one on each ball and a single one on the wall, where the later
  // contact replaced the earlier.
  ASSERT_EQ(seen.size(), 3u) << "the contacts of every step of the frame reach the consumers";
  EXPECT_EQ(seen.at(early.index).Other, wall);
  EXPECT_EQ(seen.at(late.index).Other, wall);
  EXPECT_EQ(seen.at(wall.index).Other, late) << "one signal per entity: the frame's last contact";
  EXPECT_EQ(seen.at(wall.index).Contact.OtherObject.Get(), ObjectOf(late));
  EXPECT_TRUE(seenLate.empty());
}

}  // namespace mh::physics_listeners_test

