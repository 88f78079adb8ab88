/*
 * Reads a light's authored values and keeps the engine's list of enabled lights in step with the
 * component. The list holds plain pointers, so a light must be disabled before it is destroyed.
 */
#include "platform/render/light.h"

#include <algorithm>

#include "platform/content/field_reader.h"
#include "platform/scene/engine.h"

namespace engine::render {

void Light::ReadFields(content::FieldReader& reader) {
  reader.Vector3("color", color);
  reader.Float("intensity", intensity);
  reader.Float("range", range);
  if (intensity < 0) reader.Fail("intensity", "expected a number >= 0");
  if (range <= 0) reader.Fail("range", "expected a number > 0");
  if (color.x < 0 || color.y < 0 || color.z < 0) reader.Fail("color", "expected components >= 0");
}

void Light::OnEnable() { GetEngine().Extension<LightList>().enabled.push_back(this); }

// Removal keeps the order of the others.
void Light::OnDisable() { std::erase(GetEngine().Extension<LightList>().enabled, this); }

}  // namespace engine::render
