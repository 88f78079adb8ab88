#pragma once
// The look of a scene that is not on any one object: the near-black ambient light outside every
// lamp, a faint moon (a light from one direction, everywhere), a rim that outlines lit shapes
// where no lamp reaches, the strength of blob shadows, and the font the UI's texts are drawn with. One
// RenderSettings is authored in the game scene; the renderer uses the enabled one that was
// enabled last, and without any draws black ambient, default shadows and no text.
#include <vector>

#include "platform/core/object.h"
#include "platform/math/vec.h"
#include "platform/scene/component.h"

namespace engine::render {

class Font;

class RenderSettings : public Component {
 public:
  Vec3 ambientColor = Vec3::Zero();
  float blobShadowStrength = 0.6f;  // 0..1: how much of the ground's light a shadow takes away
  Vec3 moonColor = Vec3::Zero();
  Vec3 moonDirection{0, 1, 0};  // towards the moon; normalised at load
  Vec3 rimColor = Vec3::Zero();
  float rimPower = 3;  // higher: a thinner edge
  Ref<Font> font;

  // The settings in use for `engine`, or null.
  static RenderSettings* Active(Engine& engine);

  void ReadFields(content::FieldReader& reader) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class RenderSettingsList {
 public:
  explicit RenderSettingsList(Engine&) {}
  std::vector<RenderSettings*> enabled;
};

}  // namespace engine::render
