#pragma once
// The renderers of an object whose material a hit swaps (content type "VisualPartsComponent",
// `_visualParts`: a list of {"MeshRenderer", "DefaultMaterial"}). A part without a default
// material takes the one its renderer wears when the entity is made; a renderer that is gone is
// skipped. ShowMaterialFor is how a hit asks for a material for a while: the timer system puts the
// defaults back when it runs out, and a later hit restarts it.
#include <deque>

#include "defence/materials/material_changing_components.h"
#include "frame/views/view_element.h"
#include "platform/core/object.h"

namespace engine::render {
class Material;
class MeshRenderer;
}  // namespace engine::render

namespace mh::MaterialChanging {

struct VisualPart {
  engine::Ref<engine::render::Material> DefaultMaterial;
  engine::Ref<engine::render::MeshRenderer> MeshRenderer;

  void SetMaterial(engine::render::Material* material) const;
};

class VisualPartsComponent : public ViewComponent {
 public:
  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;

  void ChangeVisualPartsMaterial(engine::render::Material* material);
  void SetDefaultMaterial();

  // A deque: parts keep their place while the file's references to their renderers resolve.
  std::deque<VisualPart> _visualParts;
};

// Switches the entity's visual parts to `material` and (re)starts its timer at `seconds`; an
// entity without visual parts is left alone.
void ShowMaterialFor(engine::ecs::World& world, engine::ecs::Entity entity, engine::render::Material* material,
                     float seconds);
// Switches to `material` for good: the timer, if one runs, is dropped.
void KeepMaterial(engine::ecs::World& world, engine::ecs::Entity entity, engine::render::Material* material);

}  // namespace mh::MaterialChanging
