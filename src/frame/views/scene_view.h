#pragma once
// The tie between an entity and its scene object.
// - SceneView (on the entity) names the scene object; whenever its slot is reset (removed, its
//   entity destroyed, or a fresh slot made) the object it names, if it still exists, is destroyed.
// - EntityRef (on the scene object) names the entity back; contacts and pickers read it.
#include "platform/core/object.h"
#include "platform/ecs/entity.h"
#include "platform/ecs/ecs_fwd.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_fwd.h"

namespace mh {

struct SceneView {
  engine::Ref<engine::SceneObject> SceneObject;
  // The object's transform; valid while SceneObject is alive.
  engine::Transform* SceneTransform = nullptr;

  static void AutoReset(SceneView& view);
};

class EntityRef : public engine::Component {
 public:
  engine::ecs::Entity Entity = engine::ecs::Entity::Null();
  // The world of the entity, so that scene-side code reaching an entity through its object can
  // put components on it.
  engine::ecs::World* World = nullptr;
};

// The entity of an object or of its nearest parent that has one (with its world), or none.
struct FoundEntity {
  engine::ecs::Entity entity = engine::ecs::Entity::Null();
  engine::ecs::World* world = nullptr;
};
FoundEntity FindEntityInParents(const engine::SceneObject& object);

}  // namespace mh
