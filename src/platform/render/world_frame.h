#pragma once
// What the world pass of one frame draws, gathered on the CPU before any GL call:
// - instances of the enabled mesh renderers and living particles inside the camera's frustum,
//   grouped into batches of one mesh and one material (one instanced draw call each), each with
//   its world matrix and its colour times the material's tint;
// - blob shadows of the renderers that cast one (one instanced draw for all);
// - the lights that count: enabled, in front of the camera's frustum, at most kMaxLights, the
//   nearest to the camera first (ties keep the earlier enabled).
// Batches come in a fixed order, so the same scene gives the same draw list: by the largest
// instance they hold (small things before the floor they stand on), then mesh kind, variant and
// the material's first appearance.
#include <cstdint>
#include <vector>

#include "platform/math/vec.h"
#include "platform/render/mesh.h"
#include "platform/scene/scene_fwd.h"

namespace engine::render {

class Material;

inline constexpr int kMaxLights = 16;

struct InstanceData {
  float model[16];
  float color[4];
};

struct Batch {
  MeshKind mesh = MeshKind::Box;
  int variant = 0;
  const Material* material = nullptr;  // null: lit, no tint
  uint32_t first = 0;                  // into instances
  uint32_t count = 0;
};

struct ShadowInstance {
  float x, y, z, radius;
};

struct LightData {
  Vec3 position;
  float range;
  Vec3 color;  // colour times intensity
};

struct WorldFrame {
  bool hasCamera = false;
  Mat4 viewProjection;
  Vec3 cameraPosition;
  Vec3 clearColor;
  Vec3 ambient;
  Vec3 moonColor, moonDirection{0, 1, 0};
  Vec3 rimColor;
  float rimPower = 3;
  float shadowStrength = 0.6f;
  std::vector<InstanceData> instances;
  std::vector<Batch> batches;
  std::vector<ShadowInstance> shadows;
  std::vector<LightData> lights;
  int culled = 0;  // renderers outside the frustum
};

// Fills `out` (cleared first, its buffers kept) for the engine's main camera at this aspect;
// without a camera only the settings are filled and nothing is drawn.
void BuildWorldFrame(Engine& engine, float aspect, WorldFrame& out);

}  // namespace engine::render
