/*
 * Destroys an entity's scene object on reset and finds the entity that a scene object belongs to.
 */
#include "frame/views/scene_view.h"

#include "platform/scene/engine.h"

namespace mh {

void SceneView::AutoReset(SceneView& view) {
  // When the object is already gone, only the two fields are cleared.
  if (engine::SceneObject* object = view.SceneObject.Get()) object->GetEngine().Destroy(*object);
  view.SceneObject = nullptr;
  view.SceneTransform = nullptr;
}

FoundEntity FindEntityInParents(const engine::SceneObject& object) {
  if (const EntityRef* ref = object.GetComponentInParent<EntityRef>()) return {ref->Entity, ref->World};
  return {};
}

}  // namespace mh
