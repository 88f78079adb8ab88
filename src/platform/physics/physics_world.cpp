/*
 * Runs the physics step and answers spatial queries. A step moves the bodies, places the
 * colliders, finds touching pairs, pushes solids apart and then tells listeners; each stage reads
 * lists the one before it filled. Colliders without a body sit at the front of _states and can
 * stay there between steps, with the moving ones behind them. Listeners may remove colliders while
 * events go out, so events are checked again before delivery. Queries use the registered colliders
 * and their current transforms instead of the step's lists.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/ray_cast.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace engine::physics {
namespace {

constexpr const char* kSettingsFile = "physics_settings.json";
// Solids closer than this count as touching, so a body resting on the ground stays in contact.
constexpr float kContactOffset = 0.01f;
// Pushing a body out of one solid can drive it into another, so the pairs are gone over again, up
// to this many times.
constexpr int kSolverPasses = 3;
// Static colliders are kept in the cells of their box grown by this fraction of a cell, so one
// that shakes a little (a rock being mined) is updated in place.
constexpr float kStaticMargin = 0.1f;
// Per second, while a dynamic body is pushed by a solid: contacts give no torque, so this is
// what stops a landed body spinning.
constexpr float kContactSpinDamping = 10.f;
constexpr float kMaxAngularSpeed = 50.f;  // rad/s; a wild torque cannot make the rotation useless

// The first id fills the high half, so keys sort by first id and then by second: (3, 8) comes
// before (4, 5).
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) { return std::uint64_t{a} << 32 | b; }

// The turn is multiplied on the left, so w is in world space. Almost no speed gives no usable axis
// and leaves q as it is; normalising stops rounding from building up over many steps.
Quat Turn(Quat q, Vec3 w, float dt) {
  float speed = w.Length();
  if (speed < 1e-9f) return q;
  return (Quat::AngleAxis(speed * dt * kRadToDeg, w / speed) * q).Normalized();
}

Vec3 AngularVelocityBetween(Quat from, Quat to, float dt) {
  Quat d = to * from.Inverse();
  // q and -q are the same rotation; the one with positive w takes the shorter way round.
  if (d.w < 0) d = {-d.x, -d.y, -d.z, -d.w};
  Vec3 axis{d.x, d.y, d.z};
  float s = axis.Length();
  if (s < 1e-9f) return {};
  // s is the sine of half the angle, hence the factor 2. A quarter turn in 0.02 s gives about 78.5
  // rad/s.
  return axis / s * (2 * std::atan2(s, d.w) / dt);
}

// Where the object's entry is, or would go, in the sorted list of first bodies.
template <class List>
auto FirstBodyEntry(List& list, const SceneObject* object) {
  // std::less orders pointers to unrelated objects consistently, which the plain operator does not
  // promise.
  return std::lower_bound(list.begin(), list.end(), object, [](const auto& entry, const SceneObject* value) {
    return std::less<const SceneObject*>{}(entry.first, value);
  });
}

const char* EventName(bool trigger, bool enter) {
  if (trigger) return enter ? "OnTriggerEnter" : "OnTriggerExit";
  return enter ? "OnCollisionEnter" : "OnCollisionExit";
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : _engine(engine) {
  // The ignore list names layers of the build settings: make sure they have been read.
  if (engine.Assets().Exists("build_settings.json")) engine.ReadBuildSettings();
  if (engine.Assets().Exists(kSettingsFile))
    _settings = ReadPhysicsSettings(*engine.Assets().ReadJson(kSettingsFile), kSettingsFile, engine.LayerNames());
  // The hook holds a bare pointer to this world, so the world must not move or go away while the
  // engine still steps.
  engine.AddFixedStepHook([this] { Step(); });
}

PhysicsWorld::~PhysicsWorld() {
  // The engine destroys its objects before its extensions; whatever is left only forgets us.
  for (Collider* c : _colliders) {
    // With both cleared, a collider destroyed later does not call into a world that is gone.
    c->_world = nullptr;
    c->_id = 0;
  }
  for (Rigidbody* b : _bodies) {
    b->_world = nullptr;
    b->_id = 0;
  }
}

// --- registration

void PhysicsWorld::Register(Collider& collider) {
  if (collider._id) return;
  collider._id = ++_nextColliderId;
  _colliders.push_back(&collider);  // ids only grow: the list stays in id order
}

void PhysicsWorld::Unregister(Collider& collider, bool notify) {
  std::uint32_t id = collider._id;
  if (!id) return;
  auto it = std::lower_bound(_colliders.begin(), _colliders.end(), id,
                             [](const Collider* c, std::uint32_t value) { return c->_id < value; });
  if (it != _colliders.end() && *it == &collider) _colliders.erase(it);
  // Cleared before listeners run: a nested removal of the same collider returns at once, and
  // events still pending under the old id are dropped.
  collider._id = 0;
  // Its pairs go now, before any listener runs, so nothing can meet them half-removed. The ended
  // ones wait on a stack kept for its capacity; a listener's own removal stacks above them.
  const std::size_t base = _leaving.size();
  // Only pairs whose enter was delivered get an exit.
  for (const ActivePair& p : _active)
    if ((p.a == &collider || p.b == &collider) && p.entered) _leaving.push_back(p);
  const std::size_t end = _leaving.size();
  std::erase_if(_active, [&](const ActivePair& p) { return p.a == &collider || p.b == &collider; });
  if (notify)
    for (std::size_t i = base; i < end; ++i) {
      const ActivePair pair = _leaving[i];  // a copy: nested removals may grow the stack
      NotifyExitOnLeave(pair);
    }
  // Drops this call's entries alone; an outer removal may still be reading those below base.
  _leaving.resize(base);
}

void PhysicsWorld::Register(Rigidbody& body) {
  if (body._id) return;
  body._id = ++_nextBodyId;
  body._fresh = true;
  _bodies.push_back(&body);
  auto entry = FirstBodyEntry(_bodyByObject, &body.Owner());
  if (entry == _bodyByObject.end() || entry->first != &body.Owner())  // a second body on one object stays second
    _bodyByObject.insert(entry, {&body.Owner(), &body});
  // Makes the body cached in each collider out of date, as the new body may be nearer than the one
  // found before.
  ++_bodyGeneration;
}

void PhysicsWorld::Unregister(Rigidbody& body) {
  std::uint32_t id = body._id;
  if (!id) return;
  auto it = std::lower_bound(_bodies.begin(), _bodies.end(), id,
                             [](const Rigidbody* b, std::uint32_t value) { return b->_id < value; });
  if (it != _bodies.end() && *it == &body) _bodies.erase(it);
  body._id = 0;
  ++_bodyGeneration;
  auto entry = FirstBodyEntry(_bodyByObject, &body.Owner());
  if (entry != _bodyByObject.end() && entry->first == &body.Owner() && entry->second == &body) {
    Rigidbody* next = nullptr;
    // The removed body has already left the list, which is in id order, so the longest registered
    // of the others on this object takes over.
    for (Rigidbody* other : _bodies)
      if (&other->Owner() == &body.Owner()) {
        next = other;
        break;
      }
    if (next)
      entry->second = next;
    else
      _bodyByObject.erase(entry);
  }
}

// The nearest object up the parents that has a registered body wins. The result is cached in the
// collider, null included, until its transform's stamp or the set of bodies changes.
Rigidbody* PhysicsWorld::BodyOf(const Collider& collider) const {
  const Transform& transform = collider.GetTransform();
  if (collider._bodyGeneration == _bodyGeneration && collider._bodyStamp == transform.ChangeStamp())
    return collider._body;
  Rigidbody* found = nullptr;
  if (!_bodyByObject.empty())
    for (const Transform* t = &transform; t && !found; t = t->Parent())
      if (auto it = FirstBodyEntry(_bodyByObject, &t->Object()); it != _bodyByObject.end() && it->first == &t->Object())
        found = it->second;
  collider._body = found;
  collider._bodyStamp = transform.ChangeStamp();
  collider._bodyGeneration = _bodyGeneration;
  return found;
}

// --- the step

void PhysicsWorld::Step() {
  ++_steps;
  float dt = _engine.GetTime().fixedDeltaTime;
  // Velocities are measured by dividing by dt, so a zero, negative or NaN step does no work.
  if (!(dt > 0)) return;
  MoveBodies(dt);
  GatherColliders();
  FindPairs();
  Solve(dt);
  UpdateContacts();
}

void PhysicsWorld::MoveBodies(float dt) {
  _bodyStates.clear();
  for (std::size_t i = 0; i < _bodies.size(); ++i) {
    Rigidbody& b = *_bodies[i];
    // The body's index in _bodyStates for this step; GatherColliders uses it to link colliders to
    // their body.
    b._slot = static_cast<std::uint32_t>(i);
    Transform& t = b.GetTransform();
    Vec3 position = t.Position();
    Quat rotation = t.Rotation();
    // A newly registered body has no earlier pose, so it takes the current one; otherwise its
    // first measured velocity would come from a stale position.
    if (b._fresh) {
      b._lastPosition = position;
      b._lastRotation = rotation;
      b._fresh = false;
    }
    if (b._moveRequested) {
      position = b._movePosition;
      t.SetPosition(position);
    }
    if (b._rotateRequested) {
      rotation = b._moveRotation;
      t.SetRotation(rotation);
    }
    b._moveRequested = b._rotateRequested = false;
    float inverseMass = 0;
    if (b.isKinematic) {
      // Measured from the pose at the end of the last step, so moving the transform directly
      // counts too: 0.1 units in 0.02 s gives a velocity of 5. Solid contacts and friction then
      // see a kinematic body as moving.
      b.velocity = (position - b._lastPosition) / dt;
      b.angularVelocity = rotation == b._lastRotation ? Vec3{} : AngularVelocityBetween(b._lastRotation, rotation, dt);
    } else {
      // A mass of zero or less is replaced by a tiny one. The inverse must stay above zero, since
      // that is how later stages recognise a dynamic body.
      inverseMass = 1.f / (b.mass > 0 ? b.mass : 1e-6f);
      Vec3 acceleration = b._acceleration + b._force * inverseMass;
      if (b.useGravity) acceleration += _settings.gravity;
      // Dividing by the drag term slows the body without ever reversing it, however large the
      // drag: drag 5 at 0.02 s divides by 1.1. The new velocity, not the old, then moves the
      // position.
      b.velocity = (b.velocity + acceleration * dt) / (1 + std::max(b.drag, 0.f) * dt);
      Vec3 spin = b._angularAcceleration;
      if (b._torque != Vec3{}) spin += b._torque / b.Inertia();
      Vec3 w = (b.angularVelocity + spin * dt) / (1 + std::max(b.angularDrag, 0.f) * dt);
      float speed = w.Length();
      if (speed > kMaxAngularSpeed) w *= kMaxAngularSpeed / speed;
      b.angularVelocity = w;
      position += b.velocity * dt;
      t.SetPosition(position);
      if (w != Vec3{}) t.SetRotation(Turn(rotation, w, dt));
    }
    // Forces and accelerations last for one step; those given to a kinematic body are dropped
    // unused.
    b._force = b._acceleration = b._torque = b._angularAcceleration = Vec3{};
    _bodyStates.push_back({&b, Vec3{}, inverseMass, false});
  }
}

void PhysicsWorld::GatherColliders() {
  // StaticsHold also fills _moving, so it has to run before the loop below, whatever it returns.
  if (!StaticsHold()) GatherStatics();
  // Cuts off the moving colliders of the last step and keeps the static ones in front.
  _states.resize(_staticSources.size());
  _hash.Reset(_settings.cellSize);
  for (const auto& [c, body] : _moving) {
    WorldShape shape = c->ShapeFor(Pose::Of(c->GetTransform()));
    const auto slot = static_cast<int>(body->_slot);
    _states.push_back({c, shape, slot, c->Owner().Layer(), c->isTrigger, _bodyStates[slot].inverseMass > 0});
    // Inserted in the same order as the states, so entry m of this hash is state m plus the number
    // of statics.
    _hash.Insert(shape.Bounds(), true);
  }
  _hash.Build();
}

// Walks the colliders beside the static sources of the last rebuild. The first one that doesn't
// match ends the comparison, but the walk goes on, because it also collects the colliders that
// have a body.
bool PhysicsWorld::StaticsHold() {
  _moving.clear();
  bool hold = !_rebuildStaticsEveryStep && _staticCellSize == _settings.cellSize && _staticRebuilds > 0;
  const bool sameBodies = _staticBodyGeneration == _bodyGeneration;
  // Both lists are in registration order, so the statics meet their sources in order.
  std::size_t k = 0;
  for (Collider* c : _colliders) {
    const StaticSource* s =
        hold && k < _staticSources.size() && _staticSources[k].id == c->_id ? &_staticSources[k] : nullptr;
    const bool sameChain = s && s->stamp == c->GetTransform().ChangeStamp();
    // With the same chain of parents and the same set of bodies, a static collider has no body still.
    if (Rigidbody* body = sameChain && sameBodies ? nullptr : BodyOf(*c)) {
      _moving.emplace_back(c, body);
      continue;
    }
    const bool same = sameChain && s->layer == c->Owner().Layer() && s->trigger == c->isTrigger &&
                      s->fields.Same(c->Fields());
    hold = s && (same || RefreshStatic(k, *c));
    ++k;
  }
  // A static removed from the end of the list causes no mismatch on the way, so the count is
  // compared too.
  return hold && k == _staticSources.size();
}

bool PhysicsWorld::RefreshStatic(std::size_t k, Collider& c) {
  // Moved or changed but still in the cells it was in (a rock shaking as it is mined): only its
  // own entry changes.
  const Transform& t = c.GetTransform();
  WorldShape shape = c.ShapeFor(Pose::Of(t));
  // On false the caller falls back to a full rebuild, and the state and source have not been
  // touched.
  if (!_staticHash.TryMove(static_cast<std::uint32_t>(k), shape.Bounds())) return false;
  const int layer = c.Owner().Layer();
  _states[k] = {&c, shape, -1, layer, c.isTrigger, false};
  _staticSources[k] = {c._id, t.ChangeStamp(), layer, c.isTrigger, c.Fields()};
  return true;
}

// Builds the static states, their sources and the static hash side by side, so that one index
// names the same collider in all three; RefreshStatic depends on this. The cell size and body
// generation are noted for StaticsHold to compare.
void PhysicsWorld::GatherStatics() {
  ++_staticRebuilds;
  _staticCellSize = _settings.cellSize;
  _staticBodyGeneration = _bodyGeneration;
  _states.clear();
  _staticSources.clear();
  _staticHash.Reset(_settings.cellSize);
  for (Collider* c : _colliders) {
    if (BodyOf(*c)) continue;
    const Transform& t = c->GetTransform();
    WorldShape shape = c->ShapeFor(Pose::Of(t));
    _states.push_back({c, shape, -1, c->Owner().Layer(), c->isTrigger, false});
    _staticSources.push_back({c->_id, t.ChangeStamp(), c->Owner().Layer(), c->isTrigger, c->Fields()});
    _staticHash.Insert(shape.Bounds(), false, kStaticMargin * _settings.cellSize);
  }
  _staticHash.Build();
}

void PhysicsWorld::FindPairs() {
  _candidates.clear();
  // Keeps a pair the step must test, named by its states, the earlier-registered collider first.
  auto consider = [&](std::uint32_t i, std::uint32_t j) {
    const ColliderState& a = _states[i];
    const ColliderState& b = _states[j];
    // Static colliders all have body -1, so two of them are dropped here as well, triggers
    // included.
    if (a.body == b.body) return;                                      // one body's own colliders
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return;  // solids that nothing moves apart
    if (!_settings.LayersInteract(a.layer, b.layer)) return;
    if (a.collider->_id < b.collider->_id)
      _candidates.push_back({PairKey(a.collider->_id, b.collider->_id), i, j});
    else
      _candidates.push_back({PairKey(b.collider->_id, a.collider->_id), j, i});
  };
  // Moving colliders start at this index in _states, while indices from the static hash are used
  // as they are.
  const auto base = static_cast<std::uint32_t>(_staticSources.size());
  _hash.ForEachPair([&](std::uint32_t i, std::uint32_t j) { consider(base + i, base + j); });
  _hash.ForEachPairWith(_staticHash, [&](std::uint32_t m, std::uint32_t s) { consider(base + m, s); });
  // Registration order, whichever hash a pair came from.
  std::sort(_candidates.begin(), _candidates.end(),
            [](const Candidate& x, const Candidate& y) { return x.key < y.key; });

  // Filled in key order, which the merge in UpdateContacts needs.
  _touches.clear();
  auto velocity = [&](int body) { return body >= 0 ? _bodyStates[body].body->velocity : Vec3{}; };
  for (const Candidate& pair : _candidates) {
    const ColliderState& sa = _states[pair.a];
    const ColliderState& sb = _states[pair.b];
    Touch t{pair.key, pair.a, pair.b, Kind::Trigger, {}, {}};
    if (sa.trigger || sb.trigger) {
      // Triggers have to really touch, while solids already count within the contact offset.
      if (!FindContact(sa.shape, sb.shape, 0.f, t.contact)) continue;
    } else {
      if (!FindContact(sa.shape, sb.shape, kContactOffset, t.contact)) continue;
      t.kind = Kind::Collision;
    }
    // Taken now because Solve changes the velocities, and listeners are told how the two met.
    t.relativeVelocity = velocity(sa.body) - velocity(sb.body);
    _touches.push_back(t);
  }
}

bool PhysicsWorld::Pushed(std::uint32_t slot) const {
  int body = _states[slot].body;
  return body >= 0 && _bodyStates[body].correction != Vec3{};
}

// Corrections only shift a body, so the step's shape can be moved along without building it again.
WorldShape PhysicsWorld::CurrentShape(std::uint32_t slot) const {
  const ColliderState& s = _states[slot];
  return s.body >= 0 ? s.shape.Translated(_bodyStates[s.body].correction) : s.shape;
}

// Works on corrections kept in _bodyStates and writes them to the transforms once, after the last
// pass.
void PhysicsWorld::Solve(float dt) {
  for (int pass = 0; pass < kSolverPasses; ++pass) {
    bool pushed = false;
    for (const Touch& t : _touches) {
      if (t.kind != Kind::Collision) continue;
      // Until either side has been pushed, the contact found with the pair still holds.
      Contact c = t.contact;
      if ((Pushed(t.a) || Pushed(t.b)) && !FindContact(CurrentShape(t.a), CurrentShape(t.b), 0.f, c)) continue;
      // Solids inside the contact offset but not overlapping are reported as touching, yet not
      // pushed.
      if (!(c.distance < 0)) continue;
      Resolve(t, c);
      pushed = true;
    }
    // Without a push nothing has changed, so another pass would find the same.
    if (!pushed) break;
  }
  for (BodyState& s : _bodyStates) {
    Rigidbody& b = *s.body;
    Transform& t = b.GetTransform();
    if (s.correction != Vec3{}) t.SetPosition(t.Position() + s.correction);
    // At 0.02 s this leaves about 82 percent of the spin per step, whatever the number of
    // contacts.
    if (s.touching) b.angularVelocity *= std::exp(-kContactSpinDamping * dt);
    // The pose after correction is where the next step starts measuring a kinematic body.
    b._lastPosition = t.Position();
    b._lastRotation = t.Rotation();
  }
}

void PhysicsWorld::Resolve(const Touch& touch, const Contact& contact) {
  const ColliderState& sa = _states[touch.a];
  const ColliderState& sb = _states[touch.b];
  BodyState* ba = sa.body >= 0 ? &_bodyStates[sa.body] : nullptr;
  BodyState* bb = sb.body >= 0 ? &_bodyStates[sb.body] : nullptr;
  float ia = ba ? ba->inverseMass : 0.f;
  float ib = bb ? bb->inverseMass : 0.f;
  float sum = ia + ib;
  if (!(sum > 0)) return;
  Vec3 n = contact.normal;
  // With masses 1 and 3 the inverses are 1 and 1/3: an overlap of 0.2 moves the lighter body 0.15
  // and the heavier 0.05.
  float depth = -contact.distance;
  // Out along the normal, shared by inverse mass (kinematic and static sides do not move).
  if (ia > 0) ba->correction += n * (depth * ia / sum);
  if (ib > 0) bb->correction -= n * (depth * ib / sum);
  Vec3 zero;
  // A side without a body refers to the local zero. It is only read, since writes need an inverse
  // mass above zero.
  Vec3& va = ba ? ba->body->velocity : zero;
  Vec3& vb = bb ? bb->body->velocity : zero;
  float approach = Dot(va - vb, n);
  if (approach < 0) {
    // Just enough to bring the closing speed to zero, so solids don't bounce. Bodies already
    // moving apart are left alone.
    float normalImpulse = -approach / sum;
    if (ia > 0) va += n * (normalImpulse * ia);
    if (ib > 0) vb -= n * (normalImpulse * ib);
    Vec3 rel = va - vb;
    Vec3 slide = rel - n * Dot(rel, n);
    float speed = slide.Length();
    if (speed > 1e-6f) {
      // The first limit is the impulse that stops the slide completely, so friction cannot reverse
      // it. With one body of mass 1 against a static, a slide of 3, normal impulse 2 and friction
      // 0.5, the impulse is 1 and the slide drops to 2.
      float friction = std::min(speed / sum, _settings.friction * normalImpulse);
      Vec3 impulse = slide * (friction / speed);
      if (ia > 0) va -= impulse * ia;
      if (ib > 0) vb += impulse * ib;
    }
  }
  if (ia > 0) ba->touching = true;
  if (ib > 0) bb->touching = true;
}

Vec3 PhysicsWorld::VelocityOf(const Collider& collider) const {
  Rigidbody* body = BodyOf(collider);
  return body ? body->velocity : Vec3{};
}

// Merges this step's touches with the pairs active before, both sorted by key. A key only among
// the touches begins, one only among the active pairs ends, and one in both carries on without an
// event.
void PhysicsWorld::UpdateContacts() {
  _nextActive.clear();
  _exits.clear();
  _enters.clear();
  auto begins = [&](const Touch& t) {
    Collider* a = _states[t.a].collider;
    Collider* b = _states[t.b].collider;
    // Not entered until Deliver announces it, so a pair dropped before then ends without an exit.
    _nextActive.push_back({t.key, a, b, t.kind, false});
    _enters.push_back({t.key, a, b, a->_id, b->_id, t.kind, t.contact, t.relativeVelocity});
  };
  auto ends = [&](const ActivePair& p) {
    if (!p.entered) return;
    _exits.push_back({p.key, p.a, p.b, p.a->_id, p.b->_id, p.kind, Contact{}, VelocityOf(*p.a) - VelocityOf(*p.b)});
  };
  std::size_t i = 0, j = 0;
  while (i < _touches.size() || j < _active.size()) {
    if (j == _active.size() || (i < _touches.size() && _touches[i].key < _active[j].key)) {
      begins(_touches[i++]);
    } else if (i == _touches.size() || _active[j].key < _touches[i].key) {
      ends(_active[j++]);
    } else {
      if (_touches[i].kind == _active[j].kind) {
        _nextActive.push_back(_active[j]);
      } else {  // a collider became a trigger or stopped being one
        ends(_active[j]);
        begins(_touches[i]);
      }
      ++i;
      ++j;
    }
  }
  // Swapped before events go out, so a collider removed by a listener is taken out of the current
  // pairs.
  std::swap(_active, _nextActive);
  // All exits go out before the first enter.
  for (std::size_t k = 0; k < _exits.size(); ++k) {
    PendingEvent event = _exits[k];
    Deliver(event, false);
  }
  for (std::size_t k = 0; k < _enters.size(); ++k) {
    PendingEvent event = _enters[k];
    Deliver(event, true);
  }
}

// A collider disabled and enabled again has a new id, so comparing ids drops events meant for its
// earlier registration.
bool PhysicsWorld::StillRegistered(const PendingEvent& event) const {
  Collider* a = event.a.Get();
  Collider* b = event.b.Get();
  return a && b && a->_id == event.idA && b->_id == event.idB;
}

void PhysicsWorld::Deliver(const PendingEvent& event, bool enter) {
  auto valid = [&] { return StillRegistered(event); };
  if (!valid()) return;
  if (enter) {
    auto it = std::lower_bound(_active.begin(), _active.end(), event.key,
                               [](const ActivePair& p, std::uint64_t key) { return p.key < key; });
    if (it == _active.end() || it->key != event.key) return;
    // Marked before listeners run: if one of them removes a collider, the pair already gets its
    // exit.
    it->entered = true;
  }
  bool trigger = event.kind == Kind::Trigger;
  const char* name = EventName(trigger, enter);
  auto send = [&](const Ref<Collider>& self, const Ref<Collider>& other, float sign) {
    Notify(*self.Get(), valid, [&](IContactListener& listener) {
      Collider& o = *other.Get();
      if (trigger) {
        if (enter) listener.OnTriggerEnter(o);
        else listener.OnTriggerExit(o);
        return;
      }
      // The contact's normal points from b to a, which is already right for a; b gets it reversed.
      ContactPoint point{event.contact.point, event.contact.normal * sign, event.contact.distance};
      Collision collision(o, o.attachedRigidbody(), event.relativeVelocity * sign, enter ? &point : nullptr);
      if (enter) listener.OnCollisionEnter(collision);
      else listener.OnCollisionExit(collision);
    }, name);
  };
  send(event.a, event.b, 1.f);
  // Listeners on the first side may have removed either collider.
  if (valid()) send(event.b, event.a, -1.f);
}

void PhysicsWorld::NotifyExitOnLeave(const ActivePair& pair) {
  Ref<Collider> a(pair.a), b(pair.b);
  // Asks only whether both colliders still exist. The ids can't be compared here, as the leaving
  // collider's is already zero.
  auto valid = [&] { return a.Get() && b.Get(); };
  bool trigger = pair.kind == Kind::Trigger;
  const char* name = EventName(trigger, false);
  auto send = [&](const Ref<Collider>& self, const Ref<Collider>& other) {
    Notify(*self.Get(), valid, [&](IContactListener& listener) {
      Collider& o = *other.Get();
      if (trigger) {
        listener.OnTriggerExit(o);
        return;
      }
      Collision collision(o, o.attachedRigidbody(), VelocityOf(*self.Get()) - VelocityOf(o), nullptr);
      listener.OnCollisionExit(collision);
    }, name);
  };
  if (valid()) send(a, b);
  if (valid()) send(b, a);
}

template <class Valid, class Call>
void PhysicsWorld::Notify(Collider& side, Valid&& valid, Call&& call, const char* eventName) {
  // The listener stack is shared by nested deliveries, each working above its own base and cutting
  // back to it at the end.
  std::size_t base = _listeners.size();
  auto collect = [this](const SceneObject& object) {
    for (const auto& c : object.Components())
      if (auto* l = dynamic_cast<IContactListener*>(c.get())) _listeners.push_back({Ref<Component>(c.get()), l});
  };
  collect(side.Owner());
  // A body on the collider's own object is skipped, or its listeners would hear the event twice.
  if (Rigidbody* body = side.attachedRigidbody(); body && &body->Owner() != &side.Owner()) collect(body->Owner());
  std::size_t end = _listeners.size();
  for (std::size_t k = base; k < end && valid(); ++k) {
    Listener entry = _listeners[k];  // a copy: nested deliveries may grow the stack
    Component* component = entry.component.Get();
    // An object on its way out (destroyed, even if not yet gone) hears nothing more.
    if (!component || !component->IsActiveAndEnabled() || component->Owner().IsDestroyed()) continue;
    // A listener that throws is logged, and the ones after it still get the event.
    try {
      call(*entry.listener);
    } catch (const std::exception& error) {
      log::Error("Error in " + component->DebugName() + "." + eventName + ": " + error.what());
    }
  }
  _listeners.erase(_listeners.begin() + static_cast<std::ptrdiff_t>(base), _listeners.end());
}

// --- queries

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, LayerMask mask,
                           QueryTriggers triggers) const {
  float len = direction.Length();
  // A direction of almost no length or a negative or NaN distance finds nothing; a distance of
  // zero is allowed.
  if (len < 1e-9f || !(maxDistance >= 0)) return false;
  Vec3 d = direction / len;
  bool found = false;
  RayHit best;
  best.distance = maxDistance;
  for (Collider* c : _colliders) {
    if (!(mask & LayerBit(c->Owner().Layer()))) continue;
    if (triggers == QueryTriggers::Ignore && c->isTrigger) continue;
    RayHit h;
    // Each cast reaches only as far as the nearest hit so far, which cuts work as hits are found.
    if (!CastRay(c->Shape(), origin, d, best.distance, h)) continue;
    // At equal distance the collider registered first wins.
    if (found && !(h.distance < best.distance)) continue;
    found = true;
    best = h;
    hit.collider = c;
  }
  // A miss leaves `hit` untouched.
  if (found) {
    hit.distance = best.distance;
    hit.point = best.point;
    hit.normal = best.normal;
  }
  return found;
}

// Moves a set of shapes along one direction and finds the first collider in their way among those
// `accept` lets through. The layers of the moving shapes matter only with `useMatrix`.
template <class Accept>
bool PhysicsWorld::Sweep(const Moving* moving, std::size_t count, Vec3 direction, float maxDistance, bool useMatrix,
                         Accept&& accept, RaycastHit& hit) const {
  float len = direction.Length();
  if (count == 0 || len < 1e-9f || !(maxDistance > 0)) return false;
  Vec3 dir = direction / len;
  bool found = false;
  float best = maxDistance;
  for (Collider* c : _colliders) {
    if (!accept(*c)) continue;
    WorldShape target = c->Shape();
    Aabb targetBounds = target.Bounds();
    int layer = c->Owner().Layer();
    for (std::size_t m = 0; m < count; ++m) {
      const WorldShape& shape = moving[m].shape;
      if (useMatrix && !_settings.LayersInteract(moving[m].layer, layer)) continue;
      Aabb start = shape.Bounds();
      // A cheap test first: the box around the start and end of the path, cut to the best distance
      // so far.
      if (!start.Union(start.Translated(dir * best)).Overlaps(targetBounds)) continue;
      if (Overlaps(shape, target)) continue;  // already touching: not in the way
      // Samples no farther apart than half the moving shape's thinnest half extent cannot step
      // over anything; the first overlapping sample is then narrowed down by bisection.
      float step = std::max(0.5f * shape.MinHalfExtent(), 1e-3f);
      float lo = 0, hi = -1;
      // The last sample falls exactly on the end: with step 0.25 and best 0.6 the samples are
      // 0.25, 0.5 and 0.6.
      for (float s = std::min(step, best);; s = std::min(s + step, best)) {
        if (Overlaps(shape.Translated(dir * s), target)) {
          hi = s;
          break;
        }
        lo = s;
        if (s >= best) break;
      }
      if (hi < 0) continue;
      // lo stays free and hi stays overlapping while the gap halves; a gap of 0.25 takes 15
      // rounds.
      for (int k = 0; k < 40 && hi - lo > 1e-5f; ++k) {
        float mid = 0.5f * (lo + hi);
        (Overlaps(shape.Translated(dir * mid), target) ? hi : lo) = mid;
      }
      if (found && !(lo < best)) continue;
      // The contact is taken at hi, where the shapes overlap, while the reported distance is the
      // free one, lo.
      Contact contact;
      (void)FindContact(shape.Translated(dir * hi), target, kContactOffset, contact);
      found = true;
      best = lo;
      hit.collider = c;
      hit.distance = lo;
      hit.normal = contact.normal;
      hit.point = contact.point;
    }
  }
  return found;
}

bool PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit& hit,
                              LayerMask mask, QueryTriggers triggers) const {
  // Without a positive radius this is a plain ray.
  if (!(radius > 0)) return Raycast(origin, direction, maxDistance, hit, mask, triggers);
  // Layer 0 is only a filler, as this sweep does not consult the collision matrix.
  Moving probe{WorldShape::Sphere(origin, radius), 0};
  return Sweep(&probe, 1, direction, maxDistance, false, [&](const Collider& c) {
    return (mask & LayerBit(c.Owner().Layer())) && (triggers == QueryTriggers::Collide || !c.isTrigger);
  }, hit);
}

bool PhysicsWorld::SweepBody(const Rigidbody& body, Vec3 direction, float maxDistance, SweepHit& hit) const {
  // The list is a member reused between calls, and a body without solid colliders leaves it empty,
  // so the sweep finds nothing.
  _sweepShapes.clear();
  for (Collider* c : _colliders)
    if (!c->isTrigger && BodyOf(*c) == &body) _sweepShapes.push_back({c->Shape(), c->Owner().Layer()});
  return Sweep(_sweepShapes.data(), _sweepShapes.size(), direction, maxDistance, true, [&](const Collider& c) {
    return !c.isTrigger && BodyOf(c) != &body;
  }, hit);
}

// Measured from the body's position over all its colliders, triggers included; 0 when it has none.
float PhysicsWorld::EnclosingRadius(const Rigidbody& body) const {
  Vec3 p = body.GetTransform().Position();
  float r = 0;
  for (Collider* c : _colliders)
    if (BodyOf(*c) == &body) r = std::max(r, c->Shape().EnclosingRadius(p));
  return r;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, LayerMask mask,
                                                   QueryTriggers triggers) const {
  std::vector<Collider*> out;
  OverlapSphere(center, radius, out, mask, triggers);
  return out;
}

void PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, LayerMask mask,
                                 QueryTriggers triggers) const {
  out.clear();
  // A negative radius becomes zero, so the query tests a single point.
  WorldShape probe = WorldShape::Sphere(center, std::max(radius, 0.f));
  Aabb bounds = probe.Bounds();
  for (Collider* c : _colliders) {
    if (!(mask & LayerBit(c->Owner().Layer()))) continue;
    if (triggers == QueryTriggers::Ignore && c->isTrigger) continue;
    WorldShape shape = c->Shape();
    if (bounds.Overlaps(shape.Bounds()) && Overlaps(probe, shape)) out.push_back(c);
  }
}

}  // namespace engine::physics
