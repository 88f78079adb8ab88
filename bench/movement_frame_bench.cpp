// One frame of the movement systems with 200 walking NPCs and the joystick-driven player: the
// engine's frame (navigation step, physics steps), then SetMovementTarget applying the frame's
// requests and the shared steering step for every walker (as the carriers' and clients' movers
// run it). Walkers that reach their target are sent to the next one, so the crowd keeps walking.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "economy/player/player_joystick_movement.h"
#include "economy/resources/interactor_tags.h"
#include "frame/physics/physics_listeners.h"
#include "frame/runner/time_service.h"
#include "frame/states/game_states.h"
#include "frame/views/scene_view.h"
#include "npc/navigation/navigation_components.h"
#include "npc/navigation/set_movement_target.h"
#include "npc/navigation/steering.h"
#include "platform/core/random.h"
#include "platform/ecs/collection.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "services/input/joystick_config.h"
#include "services/input/joystick_data.h"

namespace {

using engine::Vec3;
using engine::ecs::Entity;

// With 24 targets, i % kTargets starts nine walkers on each of targets 0 to 7 and eight on each of
// the rest: 8 * 9 + 16 * 8 = 200.
constexpr int kWalkers = 200;
constexpr int kTargets = 24;
constexpr float kDt = 1.f / 60.f;

// What the carriers' and clients' movers do each frame for their walkers.
class WalkToTargets : public engine::ecs::System {
 public:
  // Fills the three pointers that Run dereferences unchecked, so it has to come first. The player
  // has a Navigation too; the exclusion keeps this crowd steering off it even if it is ever given
  // a MovementTarget.
  void Inject(engine::ecs::Injector& in) override {
    _world = &in.World();
    in.Required(_time);
    _walkers = &in.Filter<mh::Navigation, mh::MovementTarget>().Exc<mh::PlayerInteractorTag>().End();
  }
  void Run() override {
    for (Entity e : *_walkers)
      mh::NpcSteering::SteerToTarget(*_world, e, mh::SteeringKind::Carrier, _time->DeltaTime, 1.f);
  }

 private:
  engine::ecs::World* _world = nullptr;
  mh::TimeService* _time = nullptr;
  engine::ecs::Filter* _walkers = nullptr;
};

using namespace mh;

// The whole course, built once per benchmark run. The systems hold the address of its time member,
// so a Scene has to stay where it was constructed.
struct Scene {
  Scene() : engine({MURKHOLD_ASSETS_DIR, 1}), systems(world, "movement") {
    // A fixed seed gives each run the same field. The draws are taken in order, x before z, so
    // adding or moving one shifts everything placed after it.
    engine::Random random(3);
    auto& grid = engine.Extension<engine::navigation::NavigationWorld>().Grid();
    for (int i = 0; i < 20; ++i)  // deposits in the field
      grid.AddObstacle(engine::navigation::NavObstacle::Circle({random.Range(-25.f, 25.f), 0, random.Range(-35.f, 35.f)}, 1));
    for (int i = 0; i < kTargets; ++i) {
      engine::SceneObject& o = engine.CreateObject("target");
      o.GetTransform().SetPosition({random.Range(-25.f, 25.f), 0, random.Range(-35.f, 35.f)});
      engine::SceneObject& stand = engine.CreateObject("stand");
      // Walkers head for a point beside the target, not its centre: a target at x = 10 has its
      // stand at x = 11.5.
      stand.GetTransform().SetPosition(o.GetTransform().Position() + Vec3{1.5f, 0, 0});
      Entity t = world.NewEntity();
      SceneView& view = world.Add<SceneView>(t);
      view.SceneObject = &o;
      view.SceneTransform = &o.GetTransform();
      world.Add<MovementTargetsForNPC>(t).CarrierTargetTransform = &stand;
      targets.push_back(t);
    }
    for (int i = 0; i < kWalkers; ++i) {
      engine::SceneObject& o = engine.CreateObject("walker");
      o.GetTransform().SetPosition({random.Range(-25.f, 25.f), 0, random.Range(-35.f, 35.f)});
      engine::navigation::NavAgentParams params;
      params.radius = 0.4f;
      auto& agent = o.AddComponent<engine::navigation::NavMeshAgent>(params);
      Entity e = world.NewEntity();
      Navigation& n = world.Add<Navigation>(e);
      n.Agent = &agent;
      n.StoppingDistance = 0.3f;
      n.MinSpeedWithoutUpgrades = 2.5f;
      SceneView& view = world.Add<SceneView>(e);
      view.SceneObject = &o;
      view.SceneTransform = &o.GetTransform();
      // The first target is set directly, without a signal, so the walker matches the
      // WalkToTargets filter from the first run.
      world.Add<MovementTarget>(e).TargetEntity = targets[static_cast<std::size_t>(i % kTargets)];
      walkers.push_back(e);
    }
    // The player, walking in circles by joystick.
    engine::SceneObject& p = engine.CreateObject("Player");
    auto& capsule = p.AddComponent<engine::physics::CapsuleCollider>();
    capsule.center = {0, 0.95f, 0};
    capsule.radius = 0.4f;
    capsule.height = 1.8f;
    auto& body = p.AddComponent<engine::physics::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    player = world.NewEntity();
    world.Add<PlayerInteractorTag>(player);
    world.Add<Navigation>(player).Agent = &p.AddComponent<engine::navigation::NavMeshAgent>();
    world.Add<RigidbodyComponent>(player).Body = &body;
    SceneView& view = world.Add<SceneView>(player);
    view.SceneObject = &p;
    view.SceneTransform = &p.GetTransform();
    joystick = world.NewEntity();
    world.Add<JoystickData>(joystick);
    StateFactory::CreateState<GamePlayState>(world);

    systems.Inject<TimeService>(&time);
    systems.Add<PlayerJoystickMovement>(config);
    // Order matters: requests raised in Frame become targets here, the steering below then uses
    // them in the same run, and DelHere clears the signals last so that none is applied twice.
    systems.Add<SetMovementTarget>();
    systems.Add<WalkToTargets>();
    systems.DelHere<SetMovementTargetSignal>();
    systems.Init();
  }

  void Frame() {
    // The stick turns 0.01 rad per call at full length, a whole circle in about 628 frames. The
    // increment happens here, so the target choice below already sees the new count.
    const float angle = static_cast<float>(frame++) * 0.01f;
    world.Get<JoystickData>(joystick).Input = {std::cos(angle), std::sin(angle)};
    // Walkers at their stand point take the next target.
    for (std::size_t i = 0; i < walkers.size(); ++i) {
      const auto* agent = world.Get<Navigation>(walkers[i]).Agent->Agent();
      // The index moves on with the frame count: walker 5 arriving on the first call gets (5 + 1)
      // % 24 = target 6. When the sum lands on the target it already has, a later frame gives a
      // different one. GetOrAdd reuses a signal that is still there.
      if (agent->Arrived())
        world.GetOrAdd<SetMovementTargetSignal>(walkers[i]).TargetEntity = targets[(i + frame) % targets.size()];
    }
    engine.Frame(kDt);
    // The steering takes its time step from this service, not from the engine, so it is set before
    // the systems run.
    time.DeltaTime = kDt;
    systems.Run();
  }

  // Declared ahead of the world and the systems, so it is destroyed after them: components in the
  // world point at scene objects and agents created through it. The systems are constructed from
  // the world, which therefore precedes them.
  engine::Engine engine;
  engine::ecs::World world;
  engine::ecs::SystemCollection systems;
  TimeService time;
  JoystickConfig config;
  std::vector<Entity> targets, walkers;
  Entity player, joystick;
  // Counts warm-up calls as well, and drives both the joystick angle and the choice of next
  // target.
  std::size_t frame = 0;
};

void BM_MovementFrame200Walkers(benchmark::State& state) {
  Scene scene;
  // One simulated second, left out of the timing together with the set-up.
  for (int i = 0; i < 60; ++i) scene.Frame();  // everyone under way
  for (auto _ : state) scene.Frame();
  state.counters["walkers"] = kWalkers;
}
BENCHMARK(BM_MovementFrame200Walkers)->Unit(benchmark::kMicrosecond);

}  // namespace
