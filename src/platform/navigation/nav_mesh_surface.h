#pragma once
// The scene side of the walkable surface.
// - NavMeshSurface: the level's ground. BuildNavMesh() gives the engine's navigation grid the
//   ground's rectangle (the XZ bounds of its `ground` collider, at the collider's top) with this
//   surface's cell size and agent radius. Until a surface is built the grid keeps what it had.
// - NavMeshObstacle: a piece of the level that walkers go round (a deposit, a building, a turret
//   base). While the component is enabled and its object active it stands in the grid; disabling
//   it (a mined-out deposit) frees its cells at once, and walking agents re-plan. Its shape is
//   taken from a collider when it starts standing: a sphere or upright capsule gives a circle, a
//   box (or a lying capsule) an upright box turned with the object about +y. The collider is the
//   `collider` reference, else the object's first solid collider; with `useCollider` false the
//   authored `shape` (0 circle, 1 box), `center`, `radius` and `size` (object space, scaled by
//   the object's world scale) are used instead.
#include "platform/core/object.h"
#include "platform/math/vec.h"
#include "platform/navigation/nav_grid.h"
#include "platform/physics/physics_fwd.h"
#include "platform/scene/component.h"

namespace engine::navigation {

class NavigationWorld;

class NavMeshSurface : public Component {
 public:
  float cellSize = 0.5f;
  float agentRadius = 0.5f;

  // Resets the engine's grid to this surface's ground (obstacles are kept and laid again).
  // False, nothing changed, when there is no ground collider.
  bool BuildNavMesh();
  // The settings BuildNavMesh would give the grid now; false without a ground collider.
  [[nodiscard]] bool Settings(NavGridSettings& settings) const;

  void ReadFields(content::FieldReader& reader) override;

 protected:
  void Awake() override;

 private:
  Ref<physics::Collider> _ground;
};

class NavMeshObstacle : public Component {
 public:
  bool useCollider = true;
  ObstacleShape shape = ObstacleShape::Circle;
  Vec3 center;
  float radius = 0.5f;
  Vec3 size = Vec3::One();

  // The obstacle as it would stand now (world space); false when it has no shape to take.
  [[nodiscard]] bool Shape(NavObstacle& obstacle) const;
  // Whether it stands in the grid now.
  [[nodiscard]] bool Standing() const { return _id != 0; }
  // Lays the obstacle again from where its object is now (after the object was moved).
  void Refresh();

  void ReadFields(content::FieldReader& reader) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<physics::Collider> _collider;
  NavigationWorld* _world = nullptr;
  ObstacleId _id = 0;
};

}  // namespace engine::navigation
