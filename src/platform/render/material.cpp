/*
 * Reads a material's fields over their defaults and rejects values outside their ranges. Each
 * check follows its read, so it judges the value the material will hold.
 */
#include "platform/render/material.h"

#include "platform/content/field_reader.h"

namespace engine::render {
namespace {

// Components have no upper limit, so colours brighter than 1 pass.
void NonNegativeColour(content::FieldReader& reader, const char* key, Vec3& out) {
  reader.Vector3(key, out);
  if (out.x < 0 || out.y < 0 || out.z < 0) reader.Fail(key, "expected components >= 0");
}

}  // namespace

void Material::ReadFields(content::FieldReader& reader) {
  Asset::ReadFields(reader);
  NonNegativeColour(reader, "tint", tint);
  NonNegativeColour(reader, "emissive", emissive);
  reader.Bool("lit", lit);
  reader.Float("highlight", highlight);
  NonNegativeColour(reader, "highlightColor", highlightColor);
  reader.Float("hitFlash", hitFlash);
  NonNegativeColour(reader, "flashColor", flashColor);
  if (highlight < 0) reader.Fail("highlight", "expected a number >= 0");
  if (hitFlash < 0 || hitFlash > 1) reader.Fail("hitFlash", "expected a number in [0, 1]");
  reader.Float("silhouette", silhouette);
  NonNegativeColour(reader, "silhouetteColor", silhouetteColor);
  // Written as a negated range so that NaN, which fails every comparison, is rejected too.
  if (!(silhouette >= 0 && silhouette <= 1)) reader.Fail("silhouette", "expected a number in [0, 1]");
}

}  // namespace engine::render
