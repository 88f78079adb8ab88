/*
 * Copies the joystick's state onto each live panel: visibility comes from the tap and hold
 * entities, the handle from Input and the frame from BodyPosition. It only reads JoystickData, so
 * it should run after the system that writes it, or the drawing is a frame late.
 */
#include "services/input/joystick_panel_drawer.h"

#include "services/input/input_components.h"
#include "services/input/joystick_config.h"
#include "services/input/joystick_data.h"
#include "services/input/joystick_panel.h"

namespace mh {

void JoysitckPanelDrawer::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _panels = &in.Filter<JoystickPanelView>().End();
  _joysticks = &in.Filter<JoystickData>().End();
  _tapDowns = &in.Filter<OnScreenTapDown>().End();
  _tapUps = &in.Filter<OnScreenTapUp>().End();
  _holds = &in.Filter<OnScreenHold>().End();
}

void JoysitckPanelDrawer::Run() {
  for (engine::ecs::Entity screen : *_panels) {
    JoystickPanel* panel = _world->Get<JoystickPanelView>(screen).View.Get();
    if (!panel) continue;  // its screen object is gone
    if (!_config->isEnabled) {
      panel->SwitchJoystickBody(false);
      continue;
    }
    for (engine::ecs::Entity joystick : *_joysticks) {
      const JoystickData& data = _world->Get<JoystickData>(joystick);
      if (!_tapDowns->Empty()) panel->SwitchJoystickBody(true);
      // Covers a hold whose press was not drawn, such as when the config is enabled mid-touch.
      if (!_holds->Empty() && !panel->BodyShown()) panel->SwitchJoystickBody(true);
      const float reach = _config->HandleRange * _config->Radius;
      // With HandleRange 1, Radius 128 and Input (0.5, 0) the handle stands at (64, 0).
      panel->MoveHandle({reach * data.Input.x, reach * data.Input.y});
      // The centre, not the touch: it may be kept inside the screen's edges, or follow the drag.
      panel->MoveFrame(data.BodyPosition);
      // Hiding comes last, so a release wins over a press in the same frame.
      if (!_tapUps->Empty()) panel->SwitchJoystickBody(false);
    }
  }
}

}  // namespace mh
