#pragma once
// UPointerListener: any press of the UI on its scene object (a graphic of it or below it, with or
// without a Button) puts PointerDown on the object's entity for the frame.
#include "frame/views/view_element.h"
#include "platform/ui/pointer_handler.h"

namespace mh {

class UPointerListener : public ViewComponent, public engine::ui::IPointerDownHandler {
 public:
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;
  void OnPointerDown() override;

 private:
  engine::ecs::Entity _entity = engine::ecs::Entity::Null();
  engine::ecs::World* _world = nullptr;
};

}  // namespace mh
