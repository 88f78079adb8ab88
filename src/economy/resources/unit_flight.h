#pragma once
// A unit's flight between holders, as the states on its entity, in this order of its life:
// StartResourceFlightToStorage (departing), ResourceTargetReceiver (where to and to whom) with
// FlyingToDestination while it flies. A unit with neither the first nor the last is at rest.
#include "platform/core/object.h"
#include "platform/ecs/entity.h"
#include "platform/math/vec.h"
#include "platform/scene/scene_fwd.h"

namespace mh {

// A transform held weakly: through its scene object, which may be destroyed meanwhile.
struct TransformRef {
  engine::Ref<engine::SceneObject> Object;

  TransformRef() = default;
  TransformRef(engine::Transform* transform);  // NOLINT: implicit from a transform (or null)
  [[nodiscard]] engine::Transform* Get() const;
  explicit operator bool() const { return Get() != nullptr; }
};

struct StartResourceFlightToStorage {
  engine::ecs::Entity TargetEntity = engine::ecs::Entity::Null();
  bool SendWithoutAnimation = false;
};

struct ResourceTargetReceiver {
  engine::ecs::Entity ReceiverEntity = engine::ecs::Entity::Null();
  TransformRef Destination;
};

struct FlyingToDestination {
  float FlightTimeElapsed = 0.f;
  TransformRef Destination;
  engine::Vec3 StartPosition;
  engine::Vec3 StartEulerAngles;
};

}  // namespace mh
