#pragma once
// The physics of one engine: its colliders and rigidbodies, the contact step and the queries.
// Made by `engine.Extension<PhysicsWorld>()` (colliders and bodies do it when they first
// register); it reads assets/physics_settings.json when there is one, and hooks its step after
// the components' FixedUpdate on every physics step.
//
// One step:
//  1. bodies move: kinematic ones to where code put them (reporting that move as their velocity),
//     dynamic ones by their velocity after forces, gravity and drag;
//  2. the colliders of bodies get their world shape and bounds, in a spatial hash of their own,
//     rebuilt every step; static colliders (no body) stay in a second hash from step to step.
//     A few compares per static collider per step find the ones that moved or changed their
//     layer, trigger flag or shape fields: one whose box keeps to its cells is updated in place,
//     otherwise (and when a static collider comes, goes or gets a body) the statics are gathered
//     again. Moving boxes are paired with each other and looked up in the static hash, so pairs
//     have a collider of a body in them: static pairs are never looked at;
//  3. pairs are kept when their layers interact and they are on different bodies (or one is
//     static), then tested exactly (see narrow_phase.h): a pair with a trigger when it overlaps,
//     a solid pair with a dynamic body when it is within a contact offset (1 cm); solid pairs
//     without a dynamic body (kinematic against static or kinematic) do nothing;
//  4. dynamic bodies are pushed out of the solids they overlap (up to three passes, in pair
//     order), losing their velocity into the contact and some along it (Coulomb friction); no
//     bounce, no torque from contacts, no continuous detection (a body crossing a solid thinner
//     than its step's travel goes through);
//  5. events, compared with the previous step's touching pairs: every exit first, then every
//     enter; each list in pair order.
//
// Order of pairs: by the registration order of the colliders (the earlier-registered collider of
// each pair first, then the other), which follows the order components were enabled in. An
// event goes to the earlier collider's side first, then the other's. A side is the components of
// the collider's object, then those of its rigidbody's object if that is another one, that
// implement IContactListener, are enabled, and whose object is not being destroyed. (The body's
// object is the one at delivery: a child collider whose body was disabled sends its exit to its
// own object only.)
//
// A collider that leaves (disabled, its object deactivated, destroyed) ends its contacts at once,
// from its OnDisable: exits go to both sides, as far as their listeners still hear (an object
// being destroyed or deactivated has stopped its own). No event ever names a collider that is
// gone: each delivery checks that both colliders are still there (and for step events, still
// registered); a listener that removes a collider cuts short the events that would have named
// it, and a pair whose enter was never delivered is owed no exit.
//
// Queries see colliders where their transforms are now (not where the last step left them).
// Sweeps (Rigidbody::SweepTest, SphereCast) move the shapes in samples no farther apart than half
// the moving shape's thinnest half extent, so nothing is stepped over, then narrow the first
// touching sample down by bisection (to 1e-5); they report the last free distance, and ignore
// what the shapes overlap at the start.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/object.h"
#include "platform/physics/contact_listener.h"
#include "platform/physics/hits.h"
#include "platform/physics/narrow_phase.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/spatial_hash.h"
#include "platform/scene/scene_fwd.h"

namespace engine::physics {

class Collider;
class Rigidbody;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  [[nodiscard]] const PhysicsSettings& Settings() const { return _settings; }
  void SetSettings(const PhysicsSettings& settings) { _settings = settings; }
  void SetGravity(Vec3 gravity) { _settings.gravity = gravity; }
  void IgnoreLayerCollision(int a, int b, bool ignore = true) { _settings.SetLayersInteract(a, b, !ignore); }
  [[nodiscard]] bool GetIgnoreLayerCollision(int a, int b) const { return !_settings.LayersInteract(a, b); }

  // The nearest collider hit by the ray (unit or not), on the layers of `mask`; ties go to the
  // earlier-registered collider.
  [[nodiscard]] bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, LayerMask mask = kAllLayers,
               QueryTriggers triggers = QueryTriggers::Collide) const;
  // A sphere moved along the ray: the first collider it would touch (ones it already overlaps
  // are not reported), with the distance it can travel.
  [[nodiscard]] bool SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit& hit,
                  LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide) const;
  // Colliders touching the sphere, in registration order.
  [[nodiscard]] std::vector<Collider*> OverlapSphere(Vec3 center, float radius, LayerMask mask = kAllLayers,
                                                     QueryTriggers triggers = QueryTriggers::Collide) const;
  // The same into a caller's list (cleared first), so a per-frame query need not allocate.
  void OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, LayerMask mask = kAllLayers,
                     QueryTriggers triggers = QueryTriggers::Collide) const;

  // Registered colliders and bodies, in registration order.
  [[nodiscard]] const std::vector<Collider*>& Colliders() const { return _colliders; }
  [[nodiscard]] const std::vector<Rigidbody*>& Bodies() const { return _bodies; }
  // Pairs touching since the last step (triggers overlapping, solids in contact).
  [[nodiscard]] std::size_t TouchingPairCount() const { return _active.size(); }
  [[nodiscard]] long StepCount() const { return _steps; }
  // Times the static colliders were gathered again (the first step included); one moved within
  // its cells is updated in place and does not count.
  [[nodiscard]] long StaticRebuildCount() const { return _staticRebuilds; }
  // Gathers the static colliders again on every step, as if each had changed: the plain path,
  // which tests and benchmarks compare keeping them with. Results are the same either way.
  void SetRebuildStaticsEveryStep(bool every) { _rebuildStaticsEveryStep = every; }

 private:
  friend class Collider;
  friend class Rigidbody;

  enum class Kind : std::uint8_t { Trigger, Collision };

  struct ColliderState {
    Collider* collider;
    WorldShape shape;
    int body;  // index into _bodyStates, -1 for static
    int layer;
    bool trigger;
    bool dynamic;  // on a non-kinematic body
  };
  struct BodyState {
    Rigidbody* body;
    Vec3 correction;
    float inverseMass;  // 0 for kinematic bodies
    bool touching;
  };
  // What a static collider's kept state was built from.
  struct StaticSource {
    std::uint32_t id;     // registration id
    std::uint32_t stamp;  // of its transform
    int layer;
    bool trigger;
    ShapeFields fields;
  };
  struct Candidate {
    std::uint64_t key;
    std::uint32_t a, b;  // states of the earlier- and the later-registered collider
  };
  struct Touch {
    std::uint64_t key;
    std::uint32_t a, b;  // states, as in Candidate
    Kind kind;
    Contact contact;
    Vec3 relativeVelocity;  // a's minus b's
  };
  struct ActivePair {
    std::uint64_t key;
    Collider* a;
    Collider* b;
    Kind kind;
    bool entered;  // its enter was delivered, so it is owed an exit
  };
  struct PendingEvent {
    std::uint64_t key;
    Ref<Collider> a, b;
    std::uint32_t idA, idB;
    Kind kind;
    Contact contact;
    Vec3 relativeVelocity;
  };
  struct Listener {
    Ref<Component> component;
    IContactListener* listener;
  };

  void Register(Collider& collider);
  void Unregister(Collider& collider, bool notify);
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  // The nearest registered body on the collider's object or its parents.
  [[nodiscard]] Rigidbody* BodyOf(const Collider& collider) const;

  void Step();
  void MoveBodies(float dt);
  void GatherColliders();
  [[nodiscard]] bool StaticsHold();  // also lists this step's moving colliders
  void GatherStatics();
  [[nodiscard]] bool RefreshStatic(std::size_t slot, Collider& collider);
  void FindPairs();
  void Solve(float dt);
  void UpdateContacts();
  void Resolve(const Touch& touch, const Contact& contact);
  [[nodiscard]] WorldShape CurrentShape(std::uint32_t slot) const;  // moved by its body's pushes
  [[nodiscard]] bool Pushed(std::uint32_t slot) const;

  bool SweepBody(const Rigidbody& body, Vec3 direction, float maxDistance, SweepHit& hit) const;
  struct Moving {
    WorldShape shape;
    int layer;
  };
  // The first of `moving` (all moved together) to touch a collider that `accept`s; layers are
  // checked against the collision matrix when `useMatrix`.
  template <class Accept>
  bool Sweep(const Moving* moving, std::size_t count, Vec3 direction, float maxDistance, bool useMatrix,
             Accept&& accept, RaycastHit& hit) const;
  [[nodiscard]] float EnclosingRadius(const Rigidbody& body) const;
  mutable std::vector<Moving> _sweepShapes;  // SweepBody's scratch: a query per frame allocates nothing

  void Deliver(const PendingEvent& event, bool enter);
  [[nodiscard]] bool StillRegistered(const PendingEvent& event) const;
  void NotifyExitOnLeave(const ActivePair& pair);
  template <class Valid, class Call>
  void Notify(Collider& side, Valid&& valid, Call&& call, const char* eventName);
  [[nodiscard]] Vec3 VelocityOf(const Collider& collider) const;

  Engine& _engine;
  PhysicsSettings _settings;
  std::vector<Collider*> _colliders;  // by registration id
  std::vector<Rigidbody*> _bodies;    // by registration id
  // Each object's first registered body, sorted by object for lookups only (never walked): a list,
  // so a body switched on and off again (a pooled object) allocates nothing.
  std::vector<std::pair<const SceneObject*, Rigidbody*>> _bodyByObject;
  std::uint64_t _bodyGeneration = 1;  // grows whenever _bodyByObject changes
  std::uint32_t _nextColliderId = 0;
  std::uint32_t _nextBodyId = 0;
  long _steps = 0;

  // Step buffers, kept between steps for their capacity; the static part is kept for its content.
  std::vector<ColliderState> _states;        // the static colliders (kept), then this step's moving ones
  std::vector<StaticSource> _staticSources;  // for _states[0, count), in registration order
  SpatialHash _staticHash;                   // box i is _states[i]
  float _staticCellSize = 0;
  std::uint64_t _staticBodyGeneration = 0;
  long _staticRebuilds = 0;
  bool _rebuildStaticsEveryStep = false;
  std::vector<std::pair<Collider*, Rigidbody*>> _moving;  // colliders with a body, in registration order
  std::vector<BodyState> _bodyStates;
  SpatialHash _hash;  // box i is _states[_staticSources.size() + i]
  std::vector<Candidate> _candidates;
  std::vector<Touch> _touches;
  std::vector<ActivePair> _active;  // touching pairs by key
  std::vector<ActivePair> _nextActive;
  std::vector<ActivePair> _leaving;  // a stack of the pairs ended by removals, for their exits
  std::vector<PendingEvent> _exits;
  std::vector<PendingEvent> _enters;
  std::vector<Listener> _listeners;  // a stack: nested deliveries push above their caller's
};

}  // namespace engine::physics
