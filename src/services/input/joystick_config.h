#pragma once
// "JoystickConfig": how the floating joystick turns a drag into input. One shared instance per
// run: `isEnabled` is run-time state, switched by ToggleJoystickProcessing.
#include "platform/content/asset.h"

namespace mh {

enum class AxisOptions { Both = 0, Horizontal = 1, Vertical = 2 };

class JoystickConfig : public engine::content::Asset {
 public:
  bool isEnabled = true;
  float HandleRange = 1;  // handle travel as a fraction of Radius on screen
  float DeadZone = 0;     // strengths not above this give no input
  AxisOptions axisOptions = AxisOptions::Both;
  bool SnapX = false;
  bool SnapY = false;
  // Pointer travel for full strength, in units of the canvas the joystick is drawn on (its
  // reference screen), so the drawn ring and the strength agree at every size and pixel ratio.
  float Radius = 128;
  bool isDynamic = false;  // the centre follows a pointer dragged far away
  float MoveThreshold = 0;
  // How far inside the screen's edges the centre stays, in the same units: a touch at an edge
  // or a corner still shows the whole ring (0: the centre goes wherever the touch is).
  float EdgeMargin = 0;

  void ReadFields(engine::content::FieldReader& reader) override;
};

}  // namespace mh
