/*
 * Turns scene colliders and authored fields into input for the navigation grid. A surface reduces
 * its ground collider to a flat rectangle and resets the grid with it; an obstacle reduces its
 * shape to a circle or an upright box and holds the grid's id for it while it stands. The two may
 * come in either order, because the grid keeps its obstacles through a reset.
 */
#include "platform/navigation/nav_mesh_surface.h"

#include <algorithm>
#include <cmath>

#include "platform/content/field_reader.h"
#include "platform/math/vec.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace engine::navigation {
namespace {

physics::Collider* FirstSolidCollider(const SceneObject& object) {
  for (physics::Collider* c : object.GetComponents<physics::Collider>())
    if (!c->isTrigger) return c;
  return nullptr;
}

// Degrees about +y with +z as zero, hence x as the first argument: +z gives 0 and +x gives 90.
float YawOf(Vec3 forward) { return std::atan2(forward.x, forward.z) * kRadToDeg; }

}  // namespace

// --- NavMeshSurface

void NavMeshSurface::ReadFields(content::FieldReader& reader) {
  reader.Float("cellSize", cellSize);
  reader.Float("agentRadius", agentRadius);
  reader.Reference("ground", _ground);
  // Far finer than a few centimetres a level's grid would not fit in memory (1e-6 over 60 x 80 m is
  // trillions of cells); far coarser, nothing but open ground would be walkable.
  if (!(cellSize >= 0.02f && cellSize <= 10.f)) reader.Fail("cellSize", "must be from 0.02 to 10 metres");
  // Written as a negated range so that NaN, which fails every comparison, is rejected too.
  if (!(agentRadius >= 0 && agentRadius <= 10.f)) reader.Fail("agentRadius", "must be from 0 to 10 metres");
}

void NavMeshSurface::Awake() {
  if (!_ground) _ground = FirstSolidCollider(Owner());  // unauthored: the object's own
}

bool NavMeshSurface::Settings(NavGridSettings& settings) const {
  const physics::Collider* ground = _ground.Get();
  // Covers a call made before Awake has filled in the reference.
  if (!ground) ground = FirstSolidCollider(Owner());
  if (!ground) return false;
  const physics::Aabb bounds = ground->Bounds();
  // Both corners take the collider's top as y, since walkers stand on it: a floor from y = -1 to 0
  // gives a ground height of 0.
  settings.min = {bounds.min.x, bounds.max.y, bounds.min.z};
  settings.max = {bounds.max.x, bounds.max.y, bounds.max.z};
  settings.cellSize = cellSize;
  settings.agentRadius = agentRadius;
  return true;
}

bool NavMeshSurface::BuildNavMesh() {
  NavGridSettings settings;
  if (!Settings(settings)) return false;
  GetEngine().Extension<NavigationWorld>().Grid().Reset(settings);
  return true;
}

// --- NavMeshObstacle

void NavMeshObstacle::ReadFields(content::FieldReader& reader) {
  reader.Bool("useCollider", useCollider);
  reader.Reference("collider", _collider);
  reader.Enum("shape", shape, 2);
  reader.Vector3("center", center);
  reader.Float("radius", radius);
  reader.Vector3("size", size);
  if (radius < 0) reader.Fail("radius", "must not be negative");
}

bool NavMeshObstacle::Shape(NavObstacle& obstacle) const {
  const Transform& t = GetTransform();
  if (!useCollider) {
    const Vec3 scale = t.LossyScale();
    const Vec3 c = t.LocalToWorld().MultiplyPoint(center);
    if (shape == ObstacleShape::Circle) {
      // A circle cannot stretch into an ellipse, so the larger horizontal scale is used to cover
      // it: radius 0.5 under scale (2, 1, 3) becomes 1.5.
      obstacle = NavObstacle::Circle(c, radius * std::max(std::fabs(scale.x), std::fabs(scale.z)));
    } else {
      // `size` is the full edge length, hence the half. Absolute scales keep a mirrored object
      // from giving negative extents.
      const Vec3 half = Scale(size, {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}) * 0.5f;
      obstacle = NavObstacle::Box(c, half, YawOf(t.Forward()));
    }
    return true;
  }
  const physics::Collider* collider = _collider.Get();
  if (!collider) collider = FirstSolidCollider(Owner());
  if (!collider) return false;
  const physics::WorldShape s = collider->Shape();
  switch (s.kind) {
    case physics::ShapeKind::Sphere:
      obstacle = NavObstacle::Circle(s.center, s.radius);
      return true;
    case physics::ShapeKind::Capsule: {
      const Vec3 axis = s.b - s.a;
      const float flat = std::sqrt(axis.x * axis.x + axis.z * axis.z);
      // Seen from above, an upright capsule is just its circle, and its axis is too short on the
      // XZ plane to give a direction.
      if (flat <= 1e-4f) {
        obstacle = NavObstacle::Circle(s.center, s.radius);
      } else {  // lying: the box round the segment and its caps
        // The box's z runs along the capsule: a flat length of 2 with radius 0.5 gives halves of
        // 0.5 across and 1.5 along.
        obstacle = NavObstacle::Box(s.center, {s.radius, s.radius, flat * 0.5f + s.radius}, YawOf(axis));
      }
      return true;
    }
    case physics::ShapeKind::Box: {
      // An upright box: the horizontal axis nearest +z gives the turn, the footprint its halves.
      const Vec3 ax = s.axes[0] * s.half.x, ay = s.axes[1] * s.half.y, az = s.axes[2] * s.half.z;
      // An axis pointing almost straight up has too little horizontal part for a steady yaw; axis
      // 1 is perpendicular to it and so lies nearly flat.
      const Vec3 forward = std::fabs(s.axes[2].y) < 0.99f ? s.axes[2] : s.axes[1];
      const float yaw = YawOf(forward);
      const Vec3 f = Quat::AngleAxis(yaw, Vec3::Up()) * Vec3::Forward();
      const Vec3 r = Quat::AngleAxis(yaw, Vec3::Up()) * Vec3::Right();
      // Half the box's width along `dir`: the summed projections of its three half edges. This
      // keeps a tilted box inside the footprint; with halves (1, 2, 3), tipping it 90 degrees
      // about z makes the x extent 2.
      const auto extent = [&](Vec3 dir) { return std::fabs(Dot(ax, dir)) + std::fabs(Dot(ay, dir)) + std::fabs(Dot(az, dir)); };
      obstacle = NavObstacle::Box(s.center, {extent(r), s.half.y, extent(f)}, yaw);
      return true;
    }
  }
  return false;
}

void NavMeshObstacle::OnEnable() {
  NavObstacle obstacle;
  // With no shape `_id` stays 0, so Standing() is false and OnDisable has nothing to remove.
  if (!Shape(obstacle)) return;
  _world = &GetEngine().Extension<NavigationWorld>();
  _id = _world->Grid().AddObstacle(obstacle);
}

void NavMeshObstacle::OnDisable() {
  // Zero is free to mean "not in the grid" because the grid numbers its obstacles from 1.
  if (_world && _id != 0) _world->Grid().RemoveObstacle(_id);
  _id = 0;
}

void NavMeshObstacle::Refresh() {
  // OnEnable is called directly below, so without this check a disabled obstacle would be put into
  // the grid.
  if (!IsActiveAndEnabled()) return;
  // The old obstacle goes first: adding overwrites `_id`, and the earlier one would then stand
  // with nothing left to remove it by.
  OnDisable();
  OnEnable();
}

}  // namespace engine::navigation
