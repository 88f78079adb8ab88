/*
 * Collects what one frame of the 3D world needs into a WorldFrame: camera, ambient settings,
 * instance data, batches, blob shadows and lights. Enabled mesh renderers and live particles are
 * culled against the camera's frustum and gathered as Pending records, which are sorted so that
 * equal mesh and material lie side by side and then cut into batches. A batch refers to its
 * instances by first index and count, so instances must stay in place once batches exist. Lights
 * are culled the same way and cut to the nearest ones.
 */
#include "platform/render/world_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/camera/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace engine::render {
namespace {

// Rejects a sphere only when it lies wholly behind one plane, with the plane normals pointing into
// the view. Near the frustum's edges a sphere just outside may still pass, which costs a draw but
// drops nothing visible.
bool SphereVisible(const std::array<camera::Plane, 6>& planes, Vec3 centre, float radius) {
  for (const camera::Plane& p : planes)
    if (p.SignedDistance(centre) < -radius) return false;
  return true;
}

// Mesh kind and variant as one sort key (rock variants only; other kinds have one shape).
uint32_t MeshKey(MeshKind mesh, int variant) {
  // Dropping the variant for other kinds lets their instances share a batch. The key has 16 slots
  // per kind, so kRockVariants must not exceed 16.
  if (mesh != MeshKind::Rock) variant = 0;
  return static_cast<uint32_t>(mesh) * 16u + static_cast<uint32_t>(variant % kRockVariants);
}

// One visible instance before batching. Sorting uses the material's index rather than its address,
// so the order does not change with where materials sit in memory.
struct Pending {
  uint32_t key;       // mesh kind and variant
  uint32_t material;  // order of first appearance of the material
  const Material* materialPtr;
  InstanceData data;
  float radius = 0;   // of the bounding sphere
};

}  // namespace

void BuildWorldFrame(Engine& engine, float aspect, WorldFrame& out) {
  out.instances.clear();
  out.batches.clear();
  out.shadows.clear();
  out.lights.clear();
  out.culled = 0;
  // These defaults hold when no RenderSettings is active: no ambient, moon or rim light, and
  // shadows at 0.6.
  out.ambient = Vec3::Zero();
  out.shadowStrength = 0.6f;
  out.moonColor = out.rimColor = Vec3::Zero();
  out.moonDirection = {0, 1, 0};
  out.rimPower = 3;
  if (RenderSettings* settings = RenderSettings::Active(engine)) {
    out.ambient = settings->ambientColor;
    out.shadowStrength = settings->blobShadowStrength;
    out.moonColor = settings->moonColor;
    out.moonDirection = settings->moonDirection;
    out.rimColor = settings->rimColor;
    out.rimPower = settings->rimPower;
  }
  camera::Camera* cam = camera::Camera::Main(engine);
  out.hasCamera = cam != nullptr;
  out.clearColor = cam ? cam->backgroundColor : Vec3::Zero();
  // Without a camera the lists stay empty, but viewProjection and cameraPosition are not reset, so
  // hasCamera must be checked before they are used.
  if (!cam) return;
  out.viewProjection = cam->ViewProjection(aspect);
  out.cameraPosition = cam->GetTransform().Position();
  const auto planes = cam->FrustumPlanes(aspect);

  std::vector<Pending> pending;
  std::vector<const Material*> materials;
  // The material's order of first appearance.
  auto materialIndex = [&materials](const Material* material) {
    // A material not found yields the list's size, which is the index it gets when pushed. A null
    // material takes an index like any other.
    auto index = static_cast<uint32_t>(std::find(materials.begin(), materials.end(), material) - materials.begin());
    if (index == materials.size()) materials.push_back(material);
    return index;
  };
  if (auto* list = engine.FindExtension<MeshRendererList>())
    for (MeshRenderer* r : list->enabled) {
      Mat4 model = r->ModelMatrix();
      Vec3 centre = model.MultiplyPoint(Vec3::Zero());
      Vec3 c0{model(0, 0), model(1, 0), model(2, 0)}, c1{model(0, 1), model(1, 1), model(2, 1)},
          c2{model(0, 2), model(1, 2), model(2, 2)};
      // Half the diagonal of a unit box under the model matrix, which bounds a mesh reaching 0.5
      // from its centre on each axis while the axes stay perpendicular. A scale of (2, 1, 2) gives
      // 0.5 * sqrt(4 + 1 + 4) = 1.5.
      float radius = 0.5f * std::sqrt(c0.SqrLength() + c1.SqrLength() + c2.SqrLength());
      // The shadow is tested on its own and before the mesh, because it can be in view while the
      // mesh that casts it is not. It sits at the transform's position, not at the mesh centre.
      if (r->castsBlobShadow) {
        Vec3 foot = r->GetTransform().Position();
        float shadowRadius = r->BlobShadowRadius();
        if (SphereVisible(planes, foot, shadowRadius)) out.shadows.push_back({foot.x, foot.y, foot.z, shadowRadius});
      }
      if (!SphereVisible(planes, centre, radius)) {
        ++out.culled;
        continue;
      }
      const Material* material = r->material.Get();
      Pending p{MeshKey(r->mesh, r->variant), materialIndex(material), material, {}, radius};
      // The vertex shader reads the sixteen floats as four columns, so m must hold the matrix
      // column by column.
      std::memcpy(p.data.model, model.m.data(), sizeof p.data.model);
      Vec3 tint = material ? material->tint : Vec3::One();
      p.data.color[0] = r->color.x * tint.x;
      p.data.color[1] = r->color.y * tint.y;
      p.data.color[2] = r->color.z * tint.z;
      p.data.color[3] = 1;
      pending.push_back(p);
    }
  if (auto* list = engine.FindExtension<ParticleSystemList>())
    for (ParticleSystem* system : list->enabled) {
      if (system->Particles().empty()) continue;
      const Material* material = system->material.Get();
      // Particles of a system share mesh and material, so both lookups are done once outside the
      // loop.
      const uint32_t key = MeshKey(system->mesh, system->variant), index = materialIndex(material);
      Vec3 tint = material ? material->tint : Vec3::One();
      for (const ParticleSystem::Particle& particle : system->Particles()) {
        float size = system->SizeAt(particle);
        // The full size serves as radius, a little more than the 0.87 of it that a unit box needs.
        // Particles skipped here do not add to culled.
        if (size <= 0 || !SphereVisible(planes, particle.position, size)) continue;
        Mat4 model = Mat4::TRS(particle.position, Quat::Identity(), {size, size, size});
        Vec3 color = system->ColorAt(particle);
        Pending p{key, index, material, {}, size};
        std::memcpy(p.data.model, model.m.data(), sizeof p.data.model);
        p.data.color[0] = color.x * tint.x;
        p.data.color[1] = color.y * tint.y;
        p.data.color[2] = color.z * tint.z;
        p.data.color[3] = 1;
        pending.push_back(p);
      }
    }
  // Puts instances of one mesh and material next to each other, so the loop below need only
  // compare with the last batch.
  std::stable_sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) {
    return a.key != b.key ? a.key < b.key : a.material < b.material;
  });
  std::vector<float> batchRadius;
  out.instances.reserve(pending.size());
  for (const Pending& p : pending) {
    bool same = !out.batches.empty() && MeshKey(out.batches.back().mesh, out.batches.back().variant) == p.key &&
                out.batches.back().material == p.materialPtr;
    if (!same) {
      Batch b;
      // Undoes MeshKey: key 35 splits into kind 2 and variant 3.
      b.mesh = static_cast<MeshKind>(p.key / 16u);
      b.variant = static_cast<int>(p.key % 16u);
      b.material = p.materialPtr;
      b.first = static_cast<uint32_t>(out.instances.size());
      out.batches.push_back(b);
      batchRadius.push_back(0);
    }
    out.instances.push_back(p.data);
    ++out.batches.back().count;
    // The largest instance decides the batch's place in the draw order, so one big wall sends its
    // whole batch towards the end.
    batchRadius.back() = std::max(batchRadius.back(), p.radius);
  }
  // Small things first, floors and walls last: what stands in front is drawn before what lies
  // behind it, so the depth test skips shading the covered ground (software GL pays per pixel).
  std::vector<std::size_t> order(out.batches.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorts indices because batchRadius is parallel to the unsorted batches: radii 5, 1, 3 give the
  // order 1, 2, 0. Only the batch records move, so their first indices still point at the right
  // instances.
  std::stable_sort(order.begin(), order.end(),
                   [&batchRadius](std::size_t a, std::size_t b) { return batchRadius[a] < batchRadius[b]; });
  std::vector<Batch> sorted;
  sorted.reserve(order.size());
  for (std::size_t i : order) sorted.push_back(out.batches[i]);
  out.batches.swap(sorted);

  if (auto* list = engine.FindExtension<LightList>()) {
    struct Candidate {
      float distance;
      std::size_t order;
      LightData data;
    };
    std::vector<Candidate> candidates;
    for (std::size_t i = 0; i < list->enabled.size(); ++i) {
      const Light* light = list->enabled[i];
      Vec3 position = light->GetTransform().Position();
      // A light counts as visible when its range reaches into the view, even if the lamp itself is
      // outside it.
      if (light->intensity <= 0 || !SphereVisible(planes, position, light->range)) continue;
      // Colour and intensity are multiplied here, so the shader needs only one light colour.
      candidates.push_back({Distance(position, out.cameraPosition), i,
                            {position, light->range, light->color * light->intensity}});
    }
    // Nearest to the camera first, so the cut at kMaxLights drops the farthest. Lights at equal
    // distance keep their list order, which keeps the choice between them steady while that order
    // holds.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    for (std::size_t i = 0; i < candidates.size() && i < static_cast<std::size_t>(kMaxLights); ++i)
      out.lights.push_back(candidates[i].data);
  }
}

}  // namespace engine::render
