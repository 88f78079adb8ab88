// Rigidbodies: dynamic bodies fall under the settings' gravity, land on solids and rest there
// with one collision-enter; kinematic bodies report the velocity of their last move; forces and
// torques in each mode; identical runs give identical results to the bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "physics_scene.h"

namespace physicstest {
namespace {

using Lines = std::vector<std::string>;

// A ground box 20 x 1 x 20 whose top is at y = 0.
SceneObject& Ground(PhysicsScene& scene) {
  SceneObject& ground = scene.Object("ground", {0, -0.5f, 0});
  ground.AddComponent<BoxCollider>().size = {20, 1, 20};
  // The ground listens too, so that the log shows both sides of a contact. Tests comparing whole
  // logs create the ground first and expect its line before the body's.
  scene.Listen(ground);
  return ground;
}

// One shape to drop; `shape` adds the collider to an object that has none yet.
struct DropCase {
  std::string name;
  std::function<void(SceneObject&)> shape;
  float restHeight;  // of the object's origin above the ground's top
};

std::vector<DropCase> DropCases() {
  // The rest height is half the shape's vertical extent: 0.3 for a box 0.6 high and 0.8 for a
  // capsule 1.6 high. The lying capsule points along z and rests on its side, so only its radius
  // of 0.25 counts.
  return {
      {"sphere", [](SceneObject& o) { o.AddComponent<SphereCollider>().radius = 0.5f; }, 0.5f},
      {"box", [](SceneObject& o) { o.AddComponent<BoxCollider>().size = {1, 0.6f, 1}; }, 0.3f},
      {"upright capsule", [](SceneObject& o) { o.AddComponent<CapsuleCollider>().height = 1.6f; }, 0.8f},
      {"lying capsule",
       [](SceneObject& o) {
         auto& c = o.AddComponent<CapsuleCollider>();
         c.direction = 2;
         c.radius = 0.25f;
       },
       0.25f},
  };
}

TEST(RigidbodyTest, ADroppedBodyLandsOnTheGroundRestsOnItAndCollidesOnce) {
  for (const DropCase& c : DropCases()) {
    SCOPED_TRACE(c.name);
    PhysicsScene scene;
    Ground(scene);
    // The off-centre x and z let the checks below notice sideways drift as well as a wrong height.
    SceneObject& body = scene.Object("body", {1, 3, 2});
    c.shape(body);
    auto& rb = body.AddComponent<Rigidbody>();
    ContactRecorder& recorder = scene.Listen(body);

    float lowest = 1e9f;
    // The 150 steps cover 3 s. Falling about 2.5 takes roughly 0.7 s, or 36 steps, so most of the
    // run tests resting.
    for (int i = 0; i < 150; ++i) {
      scene.Step();
      // The minimum is taken after every step, since a body that sank deep and was pushed out
      // again would look fine at the end.
      lowest = std::min(lowest, body.GetTransform().Position().y);
      // Eleven steps of gravity give about 0.22 * 9.81, or 2.2 downwards, so -1 is passed
      // comfortably.
      if (i == 10) {
        EXPECT_LT(rb.velocity.y, -1.f) << "still falling";
      }
    }
    Vec3 p = body.GetTransform().Position();
    EXPECT_NEAR(p.y, c.restHeight, 0.02f);
    EXPECT_GT(lowest, c.restHeight - 0.05f) << "never sank far into the ground";
    EXPECT_NEAR(p.x, 1.f, 1e-3f);
    EXPECT_NEAR(p.z, 2.f, 1e-3f);
    // One step adds 9.81 * 0.02, about 0.2, which may still be present when the step ends.
    EXPECT_LT(rb.velocity.Length(), 0.25f) << "at most one step of gravity";
    // Comparing the whole log rules out an exit or a second enter, so a resting body must not
    // flicker in and out of contact.
    EXPECT_EQ(scene.log.lines, (Lines{"ground: OnCollisionEnter body", "body: OnCollisionEnter ground"}));

    ASSERT_EQ(recorder.collisions.size(), 1u);
    const Collision& hit = recorder.collisions[0];
    EXPECT_EQ(hit.collider().Owner().Name(), "ground");
    // The ground has a collider but no Rigidbody, hence the null body.
    EXPECT_EQ(hit.rigidbody(), nullptr);
    // Ground() created its object first, so it is at index 0.
    EXPECT_EQ(&hit.transform(), &scene.engine->AllObjects()[0]->GetTransform());
    ASSERT_EQ(hit.contactCount(), 1);
    EXPECT_GT(hit.contacts()[0].normal.y, 0.99f) << "from the ground towards the body";
    EXPECT_NEAR(hit.contacts()[0].point.y, 0.f, 0.1f);
    // A fall of 2.2 or more reaches over 6.5, so the event must carry the speed from before the
    // contact stopped the body.
    EXPECT_LT(hit.relativeVelocity().y, -5.f) << "the body's velocity as it hit";
  }
}

TEST(RigidbodyTest, ABodyLeavingTheGroundGetsOneCollisionExit) {
  PhysicsScene scene;
  Ground(scene);
  // The ball starts with its centre 0.5 above the ground, already in touching position, so a few
  // steps are enough for the enter event.
  SceneObject& ball = scene.Object("ball", {0, 0.5f, 0});
  ball.AddComponent<SphereCollider>();
  auto& rb = ball.AddComponent<Rigidbody>();
  scene.Listen(ball);
  scene.Step(5);
  ASSERT_EQ(scene.log.Count("ball: OnCollisionEnter ground"), 1);
  // With 6 upwards the ball rises for about 0.6 s. The 20 steps last only 0.4 s, so it cannot land
  // again before the checks.
  rb.AddForce({0, 6, 0}, ForceMode::VelocityChange);
  scene.Step(20);
  EXPECT_EQ(scene.log.Count("ball: OnCollisionExit ground"), 1);
  EXPECT_EQ(scene.log.Count("ground: OnCollisionExit ball"), 1);
  EXPECT_EQ(scene.log.Count("ball: OnCollisionEnter ground"), 1) << "still in the air";
}

TEST(RigidbodyTest, AGroundTurnedIntoATriggerEndsTheCollisionAndLetsTheBodyFallIntoIt) {
  PhysicsScene scene;
  SceneObject& ground = Ground(scene);
  SceneObject& ball = scene.Object("ball", {0, 0.5f, 0});
  ball.AddComponent<SphereCollider>();
  ball.AddComponent<Rigidbody>();
  scene.Listen(ball);
  scene.Step(5);
  ASSERT_EQ(scene.log.lines, (Lines{"ground: OnCollisionEnter ball", "ball: OnCollisionEnter ground"}));
  // Emptying the log leaves only what the change itself causes.
  scene.log.lines.clear();
  // The flag is a plain field, so the world has to notice the new value by itself during the next
  // step.
  ground.GetComponent<BoxCollider>()->isTrigger = true;
  scene.Step();
  // The collision ends for both sides before the trigger contact begins for either, all within one
  // step.
  EXPECT_EQ(scene.log.lines, (Lines{"ground: OnCollisionExit ball", "ball: OnCollisionExit ground",
                                    "ground: OnTriggerEnter ball", "ball: OnTriggerEnter ground"}));
  scene.Step(10);
  // Ten steps of free fall from rest lower the ball by about 0.22, which takes it from 0.5 to
  // below 0.3.
  EXPECT_LT(ball.GetTransform().Position().y, 0.3f) << "nothing holds it up any more";
}

TEST(RigidbodyTest, BodiesStackOnEachOther) {
  PhysicsScene scene;
  Ground(scene);
  SceneObject& crate = scene.Object("crate", {0, 1, 0});
  crate.AddComponent<BoxCollider>();
  crate.AddComponent<Rigidbody>().mass = 4;
  // The ball comes down 0.1 off the crate's centre. It must end with its centre at 1.5, the
  // crate's top at 1 plus its radius; had it slipped off, it would lie at 0.5.
  SceneObject& ball = scene.Object("ball", {0.1f, 3, 0});
  ball.AddComponent<SphereCollider>();
  ball.AddComponent<Rigidbody>();
  scene.Step(200);
  EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.03f);
  EXPECT_NEAR(ball.GetTransform().Position().y, 1.5f, 0.05f);
}

TEST(RigidbodyTest, AKinematicBodyPushesADynamicOneAndBothHearTheCollision) {
  PhysicsScene scene;
  Ground(scene);
  SceneObject& ball = scene.Object("ball", {0, 0.5f, 0});
  ball.AddComponent<SphereCollider>();
  ball.AddComponent<Rigidbody>();
  scene.Listen(ball);
  // The walker is put on the Default layer instead of its usual Player one. It starts at -2 and
  // moves 0.05 a step, so it reaches the ball after about 20 steps and pushes it for the rest.
  SceneObject& pusher = scene.Walker("pusher", {-2, 0.5f, 0}, {0.05f, 0, 0}, 0.5f, "Default");
  scene.Step(40);  // the pusher ends at x = 0
  // Two radii of 0.5 keep the centres 1 apart; the check allows 0.05 of overlap.
  EXPECT_GT(ball.GetTransform().Position().x, pusher.GetTransform().Position().x + 0.95f);
  EXPECT_EQ(scene.log.Count("ball: OnCollisionEnter pusher"), 1);
  EXPECT_EQ(scene.log.Count("pusher: OnCollisionEnter ball"), 1);
}

TEST(RigidbodyTest, KinematicBodiesReportTheVelocityOfTheirLastMove) {
  struct Case {
    std::string name;
    std::function<void(SceneObject&, Rigidbody&)> move;  // once per step, from FixedUpdate
    Vec3 velocity;
    Vec3 angularVelocity;
  };
  const float degree = 3.14159265f / 180;
  // The velocity is the move divided by the step of 0.02 s: 0.1 along x gives 5, and -0.02 along y
  // gives -1. One degree a step is 50 degrees a second, about 0.873 rad/s. Moving the transform
  // directly has to count just like MovePosition.
  std::vector<Case> cases{
      {"MovePosition",
       [](SceneObject& o, Rigidbody& rb) { rb.MovePosition(o.GetTransform().Position() + Vec3{0.1f, 0, 0.05f}); },
       {5, 0, 2.5f}, {}},
      {"transform set by code",
       [](SceneObject& o, Rigidbody&) { o.GetTransform().SetLocalPosition(o.GetTransform().LocalPosition() + Vec3{0, -0.02f, 0}); }, {0, -1, 0}, {}},
      {"MoveRotation, a degree a step about y",
       [](SceneObject& o, Rigidbody& rb) {
         rb.MoveRotation(Quat::AngleAxis(1, {0, 1, 0}) * o.GetTransform().Rotation());
       },
       {}, {0, degree / kStep, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene scene;
    SceneObject& o = scene.Object("platform", {3, 1, 0});
    o.AddComponent<BoxCollider>();
    auto& rb = o.AddComponent<Rigidbody>();
    rb.isKinematic = true;
    bool moving = true;
    // Runs a callback on each physics step, which lets the cases share one component while moving
    // the body in different ways.
    struct Driver : Component {
      std::function<void()> step;
      void FixedUpdate() override { step(); }
    };
    // The captures are references to locals of this loop pass, so the callback may run only while
    // they exist. It reads `moving` anew on each step, so clearing the flag stops the motion with
    // the component still in place.
    o.AddComponent<Driver>().step = [&] {
      if (moving) c.move(o, rb);
    };
    scene.Step(3);
    EXPECT_NEAR(rb.velocity.x, c.velocity.x, 1e-3f);
    EXPECT_NEAR(rb.velocity.y, c.velocity.y, 1e-3f);
    EXPECT_NEAR(rb.velocity.z, c.velocity.z, 1e-3f);
    EXPECT_NEAR(rb.angularVelocity.y, c.angularVelocity.y, 1e-3f);
    EXPECT_NEAR(rb.angularVelocity.x, 0, 1e-4f);
    moving = false;
    scene.Step();
    // The velocity must return to exactly zero; keeping the last value would make a platform at
    // rest appear to be moving.
    EXPECT_EQ(rb.velocity, Vec3{}) << "a step without a move";
    EXPECT_NEAR(rb.angularVelocity.Length(), 0.f, 1e-4f);
  }
}

TEST(RigidbodyTest, AKinematicBodyIsNotMovedByGravityOrForces) {
  PhysicsScene scene;
  SceneObject& o = scene.Object("platform", {0, 2, 0});
  o.AddComponent<SphereCollider>();
  auto& rb = o.AddComponent<Rigidbody>();
  rb.isKinematic = true;
  // Impulses are used because on a dynamic body they would change the velocity at once, so any
  // leak would show after ten steps.
  rb.AddForce({0, 100, 0}, ForceMode::Impulse);
  rb.AddTorque({0, 100, 0}, ForceMode::Impulse);
  scene.Step(10);
  EXPECT_EQ(o.GetTransform().Position(), (Vec3{0, 2, 0}));
  EXPECT_EQ(rb.velocity, Vec3{});
}

TEST(RigidbodyTest, ForceModesChangeTheVelocityAsTheirNamesSay) {
  struct Case {
    ForceMode mode;
    const char* name;
    float expected;  // of a 10 N-ish push along x on a body of mass 2, after one step
  };
  const float m = 2, f = 10;
  // With mass 2 and a push of 10, the velocities are 0.1, 0.2, 5 and 10: Force divides by the mass
  // and lasts one step, Acceleration skips the mass, Impulse skips the time, and VelocityChange
  // skips both.
  std::vector<Case> cases{{ForceMode::Force, "Force", f / m * kStep},
                          {ForceMode::Acceleration, "Acceleration", f * kStep},
                          {ForceMode::Impulse, "Impulse", f / m},
                          {ForceMode::VelocityChange, "VelocityChange", f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene scene;
    SceneObject& o = scene.Object("body", {0, 5, 0});
    o.AddComponent<SphereCollider>();
    auto& rb = o.AddComponent<Rigidbody>();
    rb.mass = m;
    // Without gravity and with no ground in the scene, the push is the only thing acting on the
    // body.
    rb.useGravity = false;
    rb.AddForce({f, 0, 0}, c.mode);
    scene.Step();
    EXPECT_NEAR(rb.velocity.x, c.expected, 1e-5f);
    // The velocity is updated before the position. Using the old velocity would leave the body at
    // x = 0 after the first step in the Force case.
    EXPECT_NEAR(o.GetTransform().Position().x, c.expected * kStep, 1e-6f) << "moved by the new velocity";
    scene.Step();
    // The push must be dropped once applied; if it stayed, Force would give 0.2 here instead of
    // 0.1.
    EXPECT_NEAR(rb.velocity.x, c.expected, 1e-5f) << "a force lasts one step";
  }
}

TEST(RigidbodyTest, TorquesSpinTheBodyAboutTheWorldOrItsOwnAxes) {
  PhysicsScene scene;
  SceneObject& o = scene.Object("body", {0, 5, 0});
  o.AddComponent<SphereCollider>().radius = 0.5f;
  auto& rb = o.AddComponent<Rigidbody>();
  rb.mass = 2;
  rb.useGravity = false;
  // Without angular drag the spin stays constant, which the angle computed below depends on.
  rb.angularDrag = 0;
  const float inertia = 0.4f * 2 * 0.5f * 0.5f;  // a solid sphere
  EXPECT_NEAR(rb.Inertia(), inertia, 1e-6f);
  rb.AddTorque({0, 1, 0}, ForceMode::Impulse);
  // The inertia is 0.4 * 2 * 0.25 = 0.2, so an impulse of 1 gives 5 rad/s. It is visible before
  // any step has run.
  EXPECT_NEAR(rb.angularVelocity.y, 1 / inertia, 1e-4f);
  scene.Step(10);
  // Ten steps at 5 rad/s about y.
  float angle = 10 * kStep / inertia;
  // The angle is 10 * 0.02 * 5 = 1 rad. Turning the z axis by it about y gives (sin 1, 0, cos 1).
  Vec3 forward = o.GetTransform().Rotation() * Vec3{0, 0, 1};
  EXPECT_NEAR(forward.x, std::sin(angle), 1e-4f);
  EXPECT_NEAR(forward.z, std::cos(angle), 1e-4f);

  // About its own x axis, which a quarter turn about z has pointed up the world's y.
  rb.angularVelocity = {};
  o.GetTransform().SetLocalRotation(Quat::AngleAxis(90, {0, 0, 1}));
  // VelocityChange leaves the inertia out, so the result has length 1 and only its direction is
  // being tested.
  rb.AddRelativeTorque({1, 0, 0}, ForceMode::VelocityChange);
  EXPECT_NEAR(rb.angularVelocity.x, 0, 1e-5f);
  EXPECT_NEAR(rb.angularVelocity.y, 1, 1e-5f);
}

TEST(RigidbodyTest, GravityComesFromThePhysicsSettings) {
  for (bool useGravity : {true, false}) {
    SCOPED_TRACE(useGravity ? "with gravity" : "without gravity");
    // The sideways part shows that the whole vector is applied, not just y. Five steps last 0.1 s,
    // which gives 0.1 along x and -0.2 along y.
    PhysicsScene scene(R"({"gravity": [1, -2, 0]})");
    SceneObject& o = scene.Object("body", {0, 5, 0});
    o.AddComponent<SphereCollider>();
    auto& rb = o.AddComponent<Rigidbody>();
    rb.useGravity = useGravity;
    scene.Step(5);
    float t = 5 * kStep;
    EXPECT_NEAR(rb.velocity.x, useGravity ? 1 * t : 0, 1e-5f);
    EXPECT_NEAR(rb.velocity.y, useGravity ? -2 * t : 0, 1e-5f);
  }
}

TEST(RigidbodyTest, ALandedBodyStopsSpinning) {
  PhysicsScene scene;
  Ground(scene);
  SceneObject& o = scene.Object("ball", {0, 2, 0});
  o.AddComponent<SphereCollider>();
  auto& rb = o.AddComponent<Rigidbody>();
  rb.angularVelocity = {3, 0, 2};
  // The ball needs about 0.55 s to fall 1.5, so after ten steps, or 0.2 s, it is still in the air.
  // Its spin began at sqrt(13), about 3.6.
  scene.Step(10);
  EXPECT_GT(rb.angularVelocity.Length(), 3.f) << "in the air only angular drag slows it";
  scene.Step(100);
  EXPECT_LT(rb.angularVelocity.Length(), 0.01f);
}

// Positions and rotations of a pile of bodies after a few seconds.
std::vector<float> RunPile() {
  PhysicsScene scene;
  Ground(scene);
  std::vector<SceneObject*> bodies;
  // Positions repeat across every 12 bodies, so body 12 starts 7.2 above body 0 and falls onto the
  // same spot. That forces many contacts, whose order of handling would affect the result.
  for (int i = 0; i < 24; ++i) {
    SceneObject& o = scene.Object("body" + std::to_string(i),
                                  {static_cast<float>(i % 4) * 0.7f - 1, 1.f + i * 0.6f, static_cast<float>(i % 3) * 0.5f});
    if (i % 3 == 0) o.AddComponent<SphereCollider>().radius = 0.4f;
    if (i % 3 == 1) o.AddComponent<BoxCollider>().size = {0.8f, 0.5f, 0.6f};
    // Odd numbers lie along x and even ones along z, so the capsules meet the pile at different
    // angles.
    if (i % 3 == 2) o.AddComponent<CapsuleCollider>().direction = i % 2 ? 0 : 2;
    auto& rb = o.AddComponent<Rigidbody>();
    rb.angularVelocity = {0.3f * i, 1.f, -0.2f * i};
    rb.AddTorque({1, 2, 3}, ForceMode::Impulse);
    bodies.push_back(&o);
  }
  // Frames of 1/60 s do not divide evenly into physics steps of 0.02 s, so the time carried over
  // between frames has to be repeatable too.
  for (int i = 0; i < 150; ++i) scene.engine->Frame(1.f / 60);
  std::vector<float> out;
  for (SceneObject* o : bodies) {
    Vec3 p = o->GetTransform().Position();
    Quat q = o->GetTransform().Rotation();
    // Seven floats a body, with y second; the search for the highest body below depends on this
    // layout.
    out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  }
  return out;
}

TEST(RigidbodyTest, IdenticalRunsGiveIdenticalResultsToTheBit) {
  std::vector<float> first = RunPile();
  std::vector<float> second = RunPile();
  ASSERT_EQ(first.size(), second.size());
  // Comparing bytes is stricter than comparing floats: it tells 0 from -0 and lets no tolerance
  // hide a small difference.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  // Something did happen: the bodies fell and piled up.
  float highest = 0;
  // Starting at 1 and going up by 7 visits just the y values. The top body started at 1 + 23 * 0.6
  // = 14.8, so a maximum below 10 means it has fallen.
  for (std::size_t i = 1; i < first.size(); i += 7) highest = std::max(highest, first[i]);
  EXPECT_LT(highest, 10.f);
  EXPECT_GT(highest, 0.f);
}

}  // namespace
}  // namespace physicstest
