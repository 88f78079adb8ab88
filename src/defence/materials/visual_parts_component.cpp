/*
 * Swaps the material on an object's renderers and remembers what to put back. EntityInit links the
 * component to its entity through VisualParts, and the free functions find it again by that link.
 * ShowMaterialFor leaves a ChangeMaterialTimer behind, whose end leads to SetDefaultMaterial,
 * while KeepMaterial removes that timer so that nothing reverts the look.
 */
#include "defence/materials/visual_parts_component.h"

#include "platform/content/field_reader.h"
#include "platform/ecs/world.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace mh::MaterialChanging {

void VisualPart::SetMaterial(engine::render::Material* material) const {
  if (engine::render::MeshRenderer* renderer = MeshRenderer.Get()) renderer->SetMaterial(material);
}

void VisualPartsComponent::ReadFields(engine::content::FieldReader& reader) {
  // Cleared first, so that reading the fields again does not append to the earlier parts.
  _visualParts.clear();
  reader.RecordList("_visualParts", [this](std::size_t, engine::content::FieldReader& r) {
    VisualPart& part = _visualParts.emplace_back();
    if (!r.Has("MeshRenderer")) r.Fail("MeshRenderer", "is required");
    r.Reference("MeshRenderer", part.MeshRenderer);
    r.Reference("DefaultMaterial", part.DefaultMaterial);
  });
}

void VisualPartsComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  // Taken once: a later spawn of the same object may find it wearing a hit material.
  for (VisualPart& part : _visualParts)
    if (!part.DefaultMaterial && part.MeshRenderer) part.DefaultMaterial = part.MeshRenderer->material;
  world.GetOrAdd<VisualParts>(entity).Component = this;
}

void VisualPartsComponent::ChangeVisualPartsMaterial(engine::render::Material* material) {
  for (const VisualPart& part : _visualParts) part.SetMaterial(material);
}

void VisualPartsComponent::SetDefaultMaterial() {
  for (const VisualPart& part : _visualParts) part.SetMaterial(part.DefaultMaterial.Get());
}

namespace {

// Gives null for a null or dead entity, one without VisualParts, or one whose component is gone.
// The life check comes before the component lookup.
VisualPartsComponent* PartsOf(engine::ecs::World& world, engine::ecs::Entity entity) {
  if (entity.IsNull() || !world.IsAlive(entity)) return nullptr;
  const VisualParts* parts = world.TryGet<VisualParts>(entity);
  return parts ? parts->Component.Get() : nullptr;
}

}  // namespace

void ShowMaterialFor(engine::ecs::World& world, engine::ecs::Entity entity, engine::render::Material* material,
                     float seconds) {
  VisualPartsComponent* parts = PartsOf(world, entity);
  // Leaving here starts no timer, and one that is already running goes on unchanged.
  if (!parts || !material) return;
  parts->ChangeVisualPartsMaterial(material);
  // The time is overwritten, not added: a hit of 0.3 with 0.1 still left gives 0.3, not 0.4.
  world.GetOrAdd<ChangeMaterialTimer>(entity).RemainingTime = seconds;
}

void KeepMaterial(engine::ecs::World& world, engine::ecs::Entity entity, engine::render::Material* material) {
  VisualPartsComponent* parts = PartsOf(world, entity);
  if (!parts) return;
  // A null material leaves the parts as they look now, but the timer is dropped all the same.
  if (material) parts->ChangeVisualPartsMaterial(material);
  if (world.Has<ChangeMaterialTimer>(entity)) world.Del<ChangeMaterialTimer>(entity);
}

}  // namespace mh::MaterialChanging
