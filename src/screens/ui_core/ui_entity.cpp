#include "screens/ui_core/ui_entity.h"

#include "platform/content/field_reader.h"

namespace mh {

void WordEventButton::Init(engine::ecs::World& world, engine::ecs::Entity screenEntity) {
  _world = &world;
  _screenEntity = screenEntity;
}

void WordEventButton::ReadFields(engine::content::FieldReader& reader) { reader.Reference("_button", _button); }

void WordEventButton::Awake() {
  if (engine::ui::Button* button = _button.Get()) {
    engine::Ref<WordEventButton> self(this);
    button->onClick.push_back([self] {
      if (WordEventButton* b = self.Get()) b->Do();
    });
  }
}

}  // namespace mh
