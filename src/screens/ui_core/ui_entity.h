#pragma once
// Widgets of a screen that need the world: the screen initialises them, in its list order, when
// it is created. WordEventButton calls Do() on each click of its button.
#include "platform/ecs/world.h"
#include "platform/scene/component.h"
#include "platform/ui/button.h"

namespace mh {

class AUIEntity : public engine::Component {
 public:
  virtual void Init(engine::ecs::World& world, engine::ecs::Entity screenEntity) = 0;
};

class WordEventButton : public AUIEntity {
 public:
  void Init(engine::ecs::World& world, engine::ecs::Entity screenEntity) override;
  void ReadFields(engine::content::FieldReader& reader) override;

 protected:
  void Awake() override;
  virtual void Do() = 0;

  engine::Ref<engine::ui::Button> _button;
  engine::ecs::World* _world = nullptr;
  engine::ecs::Entity _screenEntity = engine::ecs::Entity::Null();
};

}  // namespace mh
