#pragma once
// A point light authored on a scene object: it lights a circle of the ground and the objects in
// its range; everything outside every light stays dark. Lights live only in content, never as
// positions in code.
#include "platform/math/vec.h"
#include "platform/scene/component.h"

namespace engine::render {

class Light : public Component {
 public:
  Vec3 color = Vec3::One();
  float intensity = 1;
  float range = 5;  // world units; the light reaches zero at this distance

  void ReadFields(content::FieldReader& reader) override;
};

}  // namespace engine::render
