/*
 * Binds a scene object to an entity and lets the object's view components fill that entity.
 */
#include "frame/views/view_element.h"

#include <stdexcept>

#include "frame/views/scene_view.h"
#include "platform/content/field_reader.h"
#include "platform/scene/engine.h"

namespace mh {

void ViewElement::ReadFields(engine::content::FieldReader& reader) { reader.ReferenceList("_components", _components); }

void ViewElement::Allocate(engine::ecs::Entity entity, engine::ecs::World& world) {
  // The copy's element is the one spawned and removed, so this element stays available for further
  // copies.
  engine::SceneObject& copy = GetEngine().Instantiate(Owner());
  auto* element = copy.GetComponent<ViewElement>();
  if (!element) throw std::logic_error("the copy of " + Owner().Name() + " has no view element");
  element->Spawn(entity, world);
}

void ViewElement::OnSpawn(engine::ecs::Entity entity, engine::ecs::World& world) {
  auto& ref = Owner().AddComponent<EntityRef>();
  ref.Entity = entity;
  ref.World = &world;
  SceneView& view = world.GetOrAdd<SceneView>(entity);
  view.SceneObject = &Owner();
  view.SceneTransform = &GetTransform();
}

void ViewElement::Spawn(engine::ecs::Entity entity, engine::ecs::World& world) {
  // The SceneView and EntityRef are in place before the loop, so view components can use them in
  // EntityInit.
  OnSpawn(entity, world);
  for (std::size_t i = 0; i < _components.size(); ++i) {
    ViewComponent* component = _components[i].Get();
    // An empty entry stops the spawn midway: earlier components have already put their data on the
    // entity, and the element is not removed.
    if (!component) throw std::runtime_error(DebugName() + ": view component entry " + std::to_string(i) + " is empty");
    component->EntityInit(entity, world, true);
  }
  GetEngine().Destroy(*this);
}

}  // namespace mh
