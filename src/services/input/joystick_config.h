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
  float Radius = 128;  // pixels of pointer travel for full strength
  bool isDynamic = false;  // the centre follows a pointer dragged far away
  float MoveThreshold = 0;

  void ReadFields(engine::content::FieldReader& reader) override;
};

}  // namespace mh
