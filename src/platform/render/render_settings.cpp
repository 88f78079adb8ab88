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
  reader.Reference("font", font);
}

void RenderSettings::OnEnable() { GetEngine().Extension<RenderSettingsList>().enabled.push_back(this); }

void RenderSettings::OnDisable() { std::erase(GetEngine().Extension<RenderSettingsList>().enabled, this); }

}  // namespace engine::render
