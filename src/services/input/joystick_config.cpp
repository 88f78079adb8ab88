/*
 * Reads the joystick's settings and then checks them, so that unusable values are reported while
 * content is read and not during play.
 */
#include "services/input/joystick_config.h"

#include "platform/content/field_reader.h"

namespace mh {

void JoystickConfig::ReadFields(engine::content::FieldReader& reader) {
  Asset::ReadFields(reader);
  reader.Bool("isEnabled", isEnabled);
  reader.Float("HandleRange", HandleRange);
  reader.Float("DeadZone", DeadZone);
  reader.Enum("axisOptions", axisOptions, 3);
  reader.Bool("SnapX", SnapX);
  reader.Bool("SnapY", SnapY);
  reader.Float("Radius", Radius);
  reader.Bool("isDynamic", isDynamic);
  reader.Float("MoveThreshold", MoveThreshold);
  reader.Float("EdgeMargin", EdgeMargin);
  // A zero radius would divide the drag by zero.
  if (!(Radius > 0)) reader.Fail("Radius", "must be greater than 0");
  if (DeadZone < 0) reader.Fail("DeadZone", "must not be negative");
  if (MoveThreshold < 0) reader.Fail("MoveThreshold", "must not be negative");
  // The negated comparison also refuses NaN, for which every ordering test is false; the Radius
  // check does the same.
  if (!(EdgeMargin >= 0)) reader.Fail("EdgeMargin", "must not be negative");
}

}  // namespace mh
