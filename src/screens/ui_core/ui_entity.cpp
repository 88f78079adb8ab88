/*
 * Stores the world a screen hands to its widgets and routes button clicks to the subclass's Do().
 */
#include "screens/ui_core/ui_entity.h"

#include "platform/content/field_reader.h"
#include "platform/scene/scene_object.h"

namespace mh {

void WordEventButton::Init(engine::ecs::World& world, engine::ecs::Entity screenEntity) {
  _world = &world;
  _screenEntity = screenEntity;
}

void WordEventButton::ReadFields(engine::content::FieldReader& reader) { reader.Reference("_button", _button); }

void WordEventButton::Awake() {
  if (!_button) _button = Owner().GetComponent<engine::ui::Button>();  // unauthored: the object's own
  if (engine::ui::Button* button = _button.Get()) {
    // The handler checks a Ref on each click rather than relying on a bare this, which could
    // dangle if the button outlives the widget.
    engine::Ref<WordEventButton> self(this);
    button->onClick.push_back([self] {
      if (WordEventButton* b = self.Get()) b->Do();
    });
  }
}

}  // namespace mh
