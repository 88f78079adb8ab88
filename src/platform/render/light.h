#pragma once
// A point light authored on a scene object: it lights a circle of the ground and the objects in
// its range; everything outside every light stays dark. Lights live only in content, never as
// positions in code.
// - An enabled light on an active object is in its engine's LightList (in the order enabled);
//   the renderer draws with the lights nearest the camera, up to its cap.
#include <vector>

#include "platform/math/vec.h"
#include "platform/scene/component.h"

namespace engine::render {

class Light : public Component {
 public:
  Vec3 color = Vec3::One();
  float intensity = 1;
  float range = 5;  // world units; the light reaches zero at this distance

  void ReadFields(content::FieldReader& reader) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// The enabled lights of one engine, in the order they were enabled.
class LightList {
 public:
  explicit LightList(Engine&) {}
  std::vector<Light*> enabled;
};

}  // namespace engine::render
