/*
 * Loads and checks the scene-wide look, and finds the settings in force for an engine. Enabled
 * settings stand in a per-engine list that OnEnable appends to and OnDisable erases from, so
 * Active takes the last entry, and disabling that one brings back the one enabled before it.
 */
#include "platform/render/render_settings.h"

#include <algorithm>

#include "platform/content/field_reader.h"
#include "platform/render/font.h"
#include "platform/scene/engine.h"

namespace engine::render {

RenderSettings* RenderSettings::Active(Engine& engine) {
  auto* list = engine.FindExtension<RenderSettingsList>();
  return list && !list->enabled.empty() ? list->enabled.back() : nullptr;
}

void RenderSettings::ReadFields(content::FieldReader& reader) {
  reader.Vector3("ambientColor", ambientColor);
  if (ambientColor.x < 0 || ambientColor.y < 0 || ambientColor.z < 0)
    reader.Fail("ambientColor", "expected components >= 0");
  reader.Float("blobShadowStrength", blobShadowStrength);
  if (blobShadowStrength < 0 || blobShadowStrength > 1) reader.Fail("blobShadowStrength", "expected a number in [0, 1]");
  reader.Vector3("moonColor", moonColor);
  if (moonColor.x < 0 || moonColor.y < 0 || moonColor.z < 0) reader.Fail("moonColor", "expected components >= 0");
  reader.Vector3("moonDirection", moonDirection);
  // Written as a negated comparison so that a NaN length fails too. The check comes before
  // Normalized, which has no direction to give for a zero vector.
  if (!(moonDirection.Length() > 1e-6f)) reader.Fail("moonDirection", "expected a direction, not zero");
  moonDirection = moonDirection.Normalized();
  reader.Vector3("rimColor", rimColor);
  if (rimColor.x < 0 || rimColor.y < 0 || rimColor.z < 0) reader.Fail("rimColor", "expected components >= 0");
  reader.Float("rimPower", rimPower);
  // Negated for the same reason: NaN fails both comparisons and is refused.
  if (!(rimPower > 0 && rimPower <= 64)) reader.Fail("rimPower", "expected a number in (0, 64]");
  reader.Reference("font", font);
}

void RenderSettings::OnEnable() { GetEngine().Extension<RenderSettingsList>().enabled.push_back(this); }

void RenderSettings::OnDisable() { std::erase(GetEngine().Extension<RenderSettingsList>().enabled, this); }

}  // namespace engine::render
