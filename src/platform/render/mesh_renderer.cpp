/*
 * Places a generated unit shape in the world and reads its authored fields. Enabling and disabling
 * keep the engine's list of mesh renderers current; it holds plain pointers, so a renderer must
 * leave it before it is destroyed.
 */
#include "platform/render/mesh_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/content/field_reader.h"
#include "platform/render/material.h"
#include "platform/scene/engine.h"
#include "platform/scene/transform.h"

namespace engine::render {

// The names must stay in the order of MeshKind, whose value is the index.
const char* MeshKindName(MeshKind kind) {
  static const char* const names[kMeshKindCount] = {"box", "cylinder", "sphere", "capsule", "rock", "plane"};
  return names[static_cast<int>(kind)];
}

Mat4 MeshRenderer::ModelMatrix() const {
  // Applied right to left: the unit shape is sized, moved to `center`, then taken through the
  // object's transform. Size 2 puts the corner at x = 0.5 at 1 before `center` is added.
  return GetTransform().LocalToWorld() * Mat4::TRS(center, Quat::Identity(), size);
}

float MeshRenderer::BlobShadowRadius() const {
  Vec3 scale = GetTransform().LossyScale();
  // Mirrored scales are negative, hence the absolute values. A footprint of 2 by 1 gives a radius
  // of 1.3.
  return 0.65f * std::max(std::fabs(size.x * scale.x), std::fabs(size.z * scale.z));
}

void ReadMeshFields(content::FieldReader& reader, MeshKind& mesh, int& variant) {
  // Starts from the current kind's name, so the lookup below also accepts an unchanged value.
  std::string kind = MeshKindName(mesh);
  reader.String("mesh", kind);
  bool known = false;
  for (int i = 0; i < kMeshKindCount; ++i)
    if (kind == MeshKindName(static_cast<MeshKind>(i))) {
      mesh = static_cast<MeshKind>(i);
      known = true;
    }
  if (!known) reader.Fail("mesh", "unknown mesh \"" + kind + "\" (box, cylinder, sphere, capsule, rock, plane)");
  reader.Int("variant", variant);
  if (variant < 0 || variant >= kRockVariants)
    reader.Fail("variant", "expected 0.." + std::to_string(kRockVariants - 1));
}

void MeshRenderer::ReadFields(content::FieldReader& reader) {
  ReadMeshFields(reader, mesh, variant);
  reader.Vector3("size", size);
  if (size.x < 0 || size.y < 0 || size.z < 0) reader.Fail("size", "expected components >= 0");
  reader.Vector3("center", center);
  reader.Vector3("color", color);
  if (color.x < 0 || color.y < 0 || color.z < 0) reader.Fail("color", "expected components >= 0");
  reader.Reference("material", material);
  reader.Bool("castsBlobShadow", castsBlobShadow);
}

void MeshRenderer::OnEnable() {
  // References resolve after the whole file is read; the first enable sees the authored one.
  if (!_defaultKept) {
    // Kept once, so a material swapped in before a later enable does not replace it.
    defaultMaterial = material;
    _defaultKept = true;
  }
  GetEngine().Extension<MeshRendererList>().enabled.push_back(this);
}

void MeshRenderer::OnDisable() { std::erase(GetEngine().Extension<MeshRendererList>().enabled, this); }

}  // namespace engine::render
