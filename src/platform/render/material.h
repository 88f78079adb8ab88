#pragma once
// How a surface answers light, as a shared asset (assets/materials/*.json). A renderer's colour
// is multiplied by the material's tint; then:
// - lit surfaces take the scene's lights and its near-black ambient, unlit ones show their colour
//   as it is (lamp glass, markers that must read in the dark);
// - emissive is added after lighting, so it glows without any light near;
// - highlight adds a rim of highlightColor towards the silhouette (selection, attention);
// - hitFlash (0..1) mixes the result towards flashColor: the brief white of a struck enemy or
//   deposit, visible even in the dark;
// - silhouette (0..1): where something else stands in front, the surface still shows through as
//   a flat shape of silhouetteColor at this opacity (the player behind a wall). Such surfaces
//   are drawn after all others, so only the world hides them, never their own other parts.
// Renderers sharing a mesh and a material are drawn together in one call.
#include "platform/content/asset.h"
#include "platform/math/vec.h"

namespace engine::render {

class Material : public content::Asset {
 public:
  Vec3 tint = Vec3::One();
  Vec3 emissive = Vec3::Zero();
  bool lit = true;
  float highlight = 0;
  Vec3 highlightColor = Vec3::One();
  float hitFlash = 0;
  Vec3 flashColor = Vec3::One();
  float silhouette = 0;
  Vec3 silhouetteColor = Vec3::One();

  void ReadFields(content::FieldReader& reader) override;
};

}  // namespace engine::render
