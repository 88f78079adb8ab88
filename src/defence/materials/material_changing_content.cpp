/*
 * Ties the content type name "VisualPartsComponent" to its class, which supplies the parts that
 * hit materials are shown on.
 */
#include "defence/materials/material_changing_content.h"

#include "defence/materials/visual_parts_component.h"
#include "platform/content/registry.h"

namespace mh::MaterialChanging {

void RegisterMaterialChangingContent(engine::content::ContentRegistry& registry) {
  registry.RegisterComponent<VisualPartsComponent>("VisualPartsComponent");
}

}  // namespace mh::MaterialChanging
