/*
 * Turns a click into a ShowScreenTag entity, which ScreenSwitchSystem later handles.
 */
#include "screens/ui_core/show_screen_button.h"

#include "platform/content/field_reader.h"
#include "screens/ui_core/screen_components.h"

namespace mh {

void ShowScreenButton::ReadFields(engine::content::FieldReader& reader) {
  // The base reads _button; without this call an authored button would be ignored.
  WordEventButton::ReadFields(reader);
  reader.Int("_targetID", _targetID);
  reader.Int("_targetLayer", _targetLayer);
}

void ShowScreenButton::Do() {
  if (!_world) return;
  ShowScreenTag& request = _world->Add<ShowScreenTag>(_world->NewEntity());
  request.Layer = _targetLayer;
  request.ID = _targetID;
}

}  // namespace mh
