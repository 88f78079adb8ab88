/*
 * Passes a UI press on to the entity given in EntityInit; a press before that call or after the
 * entity's death is ignored.
 */
#include "services/input/pointer_listener.h"

#include "services/input/input_components.h"

namespace mh {

void UPointerListener::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  _entity = entity;
  _world = &world;
}

void UPointerListener::OnPointerDown() {
  if (!_world || !_world->IsAlive(_entity)) return;
  _world->GetOrAdd<PointerDown>(_entity);
}

}  // namespace mh
