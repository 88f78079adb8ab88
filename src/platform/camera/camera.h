#pragma once
// The camera that draws the world: a perspective projection from its object's transform.
// - The camera looks along its transform's forward (+z) with its up (+y); view space is
//   right-handed as GL's (the camera looks down -z in view space).
// - Projection maps to GL clip space (depth -1..1). Screen points are in pixels with the origin at
//   the bottom left and y up, z being the distance in front of the camera (negative behind it).
// - The main camera is the enabled camera that was enabled first; the rig moves its transform.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/math/vec.h"
#include "platform/scene/component.h"

namespace engine::camera {

// A plane n.p + d = 0 with n pointing into the frustum.
struct Plane {
  Vec3 normal;
  float distance = 0;
  [[nodiscard]] float SignedDistance(Vec3 p) const { return Dot(normal, p) + distance; }
};

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 200;
  Vec3 backgroundColor = Vec3::Zero();

  void ReadFields(content::FieldReader& reader) override;

  // The main camera of `engine`, or null when no camera is enabled.
  static Camera* Main(Engine& engine);

  [[nodiscard]] Mat4 ViewMatrix() const;
  [[nodiscard]] Mat4 ProjectionMatrix(float aspect) const;
  // Kept from the last call while the transform, the aspect and the projection's fields are as
  // they were: labels ask for it once each, many times a frame.
  [[nodiscard]] Mat4 ViewProjection(float aspect) const;
  [[nodiscard]] Vec3 WorldToScreenPoint(Vec3 world, float width, float height) const;
  // Left, right, bottom, top, near, far.
  [[nodiscard]] std::array<Plane, 6> FrustumPlanes(float aspect) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct CachedViewProjection {
    bool valid = false;
    std::uint32_t stamp = 0;
    float aspect = 0, fieldOfView = 0, nearClip = 0, farClip = 0;
    Mat4 matrix;
  };
  mutable CachedViewProjection _cached;
};

// The enabled cameras of one engine, in the order they were enabled.
class CameraList {
 public:
  explicit CameraList(Engine&) {}
  std::vector<Camera*> enabled;
};

}  // namespace engine::camera
