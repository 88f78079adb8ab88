/*
 * Turns the pointer position and the tap entities into one JoystickData per frame. Two values last
 * between frames: the unsnapped input and the centre in pixels. Drag derives the input from the
 * centre and may move the centre, while Snap shapes only the values that are published. Inject
 * must come before Init and Run, which use the world and filters it stores.
 */
#include "services/input/joystick_system.h"

#include <algorithm>
#include <cmath>

#include "platform/input/pointer_input.h"
#include "services/input/input_components.h"
#include "services/input/joystick_config.h"
#include "platform/ui/ui_root.h"
#include "services/input/joystick_data.h"
#include "services/input/joystick_panel.h"

namespace mh {
namespace {

float Length(engine::ui::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

void JoystickSystem::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _tapDowns = &in.Filter<OnScreenTapDown>().End();
  _tapUps = &in.Filter<OnScreenTapUp>().End();
  _holds = &in.Filter<OnScreenHold>().End();
  _panels = &in.Filter<JoystickPanelView>().End();
}

void JoystickSystem::Init() {
  _joystickData = _world->NewEntity();
  _world->Add<JoystickData>(_joystickData);
}

void JoystickSystem::Run() {
  const engine::ui::Vec2 pointer = _pointer->Position();
  const float pixelsPerUnit = PixelsPerUnit();
  if (_config->isEnabled) {
    // The order matters: a release clears the old input, a press sets the new centre, and Drag
    // measures from that centre. A release and a press in one frame thus end with the new touch's
    // input.
    if (!_tapUps->Empty()) _input = {};
    if (!_tapDowns->Empty()) _downPosition = Centre(pointer, pixelsPerUnit);
    if (!_tapDowns->Empty() || !_holds->Empty()) Drag(pixelsPerUnit);
  } else {
    _input = {};
    _downPosition = Centre(pointer, pixelsPerUnit);
  }
  const float h = _config->SnapX ? Snap(_input.x, Axis::Horizontal) : _input.x;
  const float v = _config->SnapY ? Snap(_input.y, Axis::Vertical) : _input.y;
  if (!_world->IsAlive(_joystickData) || !_world->Has<JoystickData>(_joystickData)) return;
  JoystickData& data = _world->Get<JoystickData>(_joystickData);
  // Taken before Input is overwritten, because it needs the previous frame's value.
  data.InputDelta = {data.Input.x - h, data.Input.y - v};
  data.Input = {h, v};
  data.BodyPosition = {_downPosition.x, _downPosition.y};
}

float JoystickSystem::PixelsPerUnit() const {
  for (engine::ecs::Entity screen : *_panels)
    if (const JoystickPanel* panel = _world->Get<JoystickPanelView>(screen).View.Get()) return panel->PixelsPerUnit();
  return 1.f;
}

engine::Vec3 JoystickSystem::Centre(engine::ui::Vec2 pointer, float pixelsPerUnit) const {
  // An EdgeMargin of 100 at 2 pixels per unit is 200 pixels, so on a screen 1080 wide a touch at x
  // = 50 gets its centre at 200.
  const float margin = _config->EdgeMargin * pixelsPerUnit;
  const engine::ui::Vec2 screen = _ui->ScreenSize();
  auto keepInside = [margin](float value, float size) {
    // A screen narrower than two margins keeps the centre in its middle.
    return size > 2 * margin ? std::clamp(value, margin, size - margin) : size / 2;
  };
  if (margin <= 0) return {pointer.x, pointer.y, 0};
  return {keepInside(pointer.x, screen.x), keepInside(pointer.y, screen.y), 0};
}

void JoystickSystem::Drag(float pixelsPerUnit) {
  const engine::ui::Vec2 pointer = _pointer->Position();
  const float radius = _config->Radius * pixelsPerUnit;  // in pixels
  _input = {(pointer.x - _downPosition.x) / radius, (pointer.y - _downPosition.y) / radius};
  // The unused axis is cleared before the length is taken, so the dead zone and the dynamic shift
  // count only travel along the kept axis.
  if (_config->axisOptions == AxisOptions::Vertical) _input.x = 0;
  if (_config->axisOptions == AxisOptions::Horizontal) _input.y = 0;
  const float m = Length(_input);
  const engine::ui::Vec2 n = m > 0.00001f ? engine::ui::Vec2{_input.x / m, _input.y / m} : engine::ui::Vec2{};
  if (_config->isDynamic && m > _config->MoveThreshold) {
    // m is in radii, so the excess is turned back into pixels. With MoveThreshold 1 and a radius
    // of 100 pixels, a drag of 150 gives m = 1.5 and a shift of 50, which leaves the centre 100
    // pixels behind the pointer.
    const float shift = (m - _config->MoveThreshold) * radius;
    _downPosition.x += n.x * shift;
    _downPosition.y += n.y * shift;
  }
  if (m <= _config->DeadZone) {
    _input = {};
  } else if (m > 1) {
    _input = n;
  }
}

// The angle comes from the unsnapped _input, so both axes are judged by the same direction. Input
// (0.3, 0.9) is about 18 degrees from up, so x snaps to 0 and y to 1; input (0.6, 0.6) is at 45
// degrees and both snap to 1.
float JoystickSystem::Snap(float value, Axis axis) const {
  if (value == 0) return 0;
  const float sign = value > 0 ? 1.f : -1.f;
  if (_config->axisOptions != AxisOptions::Both) return sign;
  // The angle between the input and straight up, in degrees.
  const float lengths = Length(_input);  // times |up| = 1
  float angle = 0;
  if (lengths >= 1e-15f) {
    const float cosine = std::clamp(_input.y / lengths, -1.f, 1.f);
    angle = std::acos(cosine) * 57.29578f;
  }
  if (axis == Axis::Horizontal) return angle < 22.5f || angle > 157.5f ? 0.f : sign;
  return angle > 67.5f && angle < 112.5f ? 0.f : sign;
}

}  // namespace mh
