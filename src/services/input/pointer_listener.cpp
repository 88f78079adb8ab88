#include "services/input/pointer_listener.h"

#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "services/input/input_components.h"

namespace mh {

void UPointerListener::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  _entity = entity;
  _world = &world;
}

void UPointerListener::Awake() {
  engine::ui::Button* button = Owner().GetComponent<engine::ui::Button>();
  if (!button) return;
  engine::Ref<UPointerListener> self(this);
  button->onPointerDown.push_back([self] {
    if (UPointerListener* listener = self.Get()) listener->OnPointerDown();
  });
}

void UPointerListener::OnPointerDown() {
  if (!_world || !_world->IsAlive(_entity)) return;
  _world->GetOrAdd<PointerDown>(_entity);
}

}  // namespace mh
