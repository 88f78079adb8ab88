#pragma once
// The enemies' components. Signals here are removed at the end of the frame.
#include <vector>

#include "defence/enemies/enemies_config.h"
#include "platform/core/object.h"
#include "platform/math/vec.h"

namespace engine {
class SceneObject;
}

namespace mh {

class EnemyVisualComponent;

// A living enemy; removed when it dies. Speed is its walking speed now (fast in the dark, slow in
// an open safe zone): enemies walk their lane by translation, so they need no navigation agent.
struct Enemy {
  mh::EnemyType EnemyType = mh::EnemyType::Simple;
  float Damage = 0.f;
  float MovingOffset = 0.f;  // the lane: sideways from the path
  float Speed = 0.f;
};

struct BossTag {};

// The waypoint the enemy walks to.
struct EnemyDestinationIndex {
  int Index = 0;
};

struct EnemyVisual {
  engine::Ref<EnemyVisualComponent> Component;
};

// The enemies' path, on the level's path entity: waypoint positions at height 0.
struct NavigationPoints {
  std::vector<engine::Vec3> Points;
};

// Where projectiles aim at and hit.
struct TargetPoint {
  engine::Ref<engine::SceneObject> PointTransform;
};

// On every enemy a wave spawned, until its entity is destroyed: the wave is over when none is left.
struct BelongsToSubWave {};

// A new enemy this frame.
struct EnemySpawnedSignal {};

}  // namespace mh
