#pragma once
// The scene side of health: puts Health (_healthValue, full) with its optional bar on the entity.
#include "frame/views/view_element.h"

namespace engine::ui {
class Slider;
}

namespace mh {

class HealthComponent : public ViewComponent {
 public:
  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;

 private:
  int _healthValue = 0;
  bool _hideHealthBarOnFull = false;
  bool _animateOnZeroHealth = false;
  engine::Ref<engine::ui::Slider> _slider;
};

}  // namespace mh
