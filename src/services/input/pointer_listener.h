#pragma once
// UPointerListener: a press of the UI on its scene object (through the object's Button) puts
// PointerDown on the object's entity for the frame.
#include "frame/views/view_element.h"

namespace mh {

class UPointerListener : public ViewComponent {
 public:
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;

 protected:
  void Awake() override;

 private:
  void OnPointerDown();
  engine::ecs::Entity _entity = engine::ecs::Entity::Null();
  engine::ecs::World* _world = nullptr;
};

}  // namespace mh
