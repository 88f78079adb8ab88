/*
 * Keeps a transform as a weak reference to its scene object and turns it back, giving null once
 * that object is gone.
 */
#include "economy/resources/unit_flight.h"

#include "platform/scene/scene_object.h"

namespace mh {

TransformRef::TransformRef(engine::Transform* transform) : Object(transform ? &transform->Object() : nullptr) {}

engine::Transform* TransformRef::Get() const {
  engine::SceneObject* object = Object.Get();
  return object && !object->IsDestroyed() ? &object->GetTransform() : nullptr;
}

}  // namespace mh
