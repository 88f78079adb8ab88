#pragma once
// Draws one generated shape on its object: a mesh kind, the box it fills (size, around center in
// the object's space, so the object's scale and rotation apply), a colour and a material.
// - An enabled renderer on an active object is in its engine's MeshRendererList (in the order
//   enabled); nothing else is drawn.
// - material null draws lit with no tint. SetMaterial swaps it at run time (hit flashes); the
//   authored one stays in defaultMaterial.
// - castsBlobShadow puts a soft dark disc on the ground under the object's origin (characters
//   stand on their origin), sized to the footprint.
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/vec.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace engine::render {

class MeshRenderer : public Component {
 public:
  MeshKind mesh = MeshKind::Box;
  int variant = 0;  // the rock's shape, 0..kRockVariants-1
  Vec3 size = Vec3::One();
  Vec3 center = Vec3::Zero();
  Vec3 color = Vec3::One();
  Ref<Material> material;
  Ref<Material> defaultMaterial;
  bool castsBlobShadow = false;

  void SetMaterial(Material* m) { material = m; }
  // The mesh's placement in world space: the object's matrix times the box.
  [[nodiscard]] Mat4 ModelMatrix() const;
  // The footprint radius of the blob shadow, in world units.
  [[nodiscard]] float BlobShadowRadius() const;

  void ReadFields(content::FieldReader& reader) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool _defaultKept = false;
};

// The enabled mesh renderers of one engine, in the order they were enabled.
class MeshRendererList {
 public:
  explicit MeshRendererList(Engine&) {}
  std::vector<MeshRenderer*> enabled;
};

// "box", "cylinder", "sphere", "capsule", "rock", "plane".
[[nodiscard]] const char* MeshKindName(MeshKind kind);
// Reads the authored "mesh" (by name) and "variant" fields, failing on unknown ones.
void ReadMeshFields(content::FieldReader& reader, MeshKind& mesh, int& variant);

}  // namespace engine::render
