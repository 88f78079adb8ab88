/*
 * Builds the view and projection matrices from the object's transform and the lens fields, and
 * derives screen points and frustum planes from their cached product. Enabled cameras are listed
 * in an engine extension, from which the main one is picked.
 */
#include "platform/camera/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/content/field_reader.h"
#include "platform/math/vec.h"
#include "platform/scene/engine.h"
#include "platform/scene/transform.h"

namespace engine::camera {

void Camera::ReadFields(content::FieldReader& reader) {
  reader.Float("fieldOfView", fieldOfView);
  reader.Float("nearClip", nearClip);
  reader.Float("farClip", farClip);
  reader.Vector3("backgroundColor", backgroundColor);
  if (fieldOfView <= 0 || fieldOfView >= 180) reader.Fail("fieldOfView", "expected degrees in (0, 180)");
  if (nearClip <= 0) reader.Fail("nearClip", "expected a number > 0");
  if (farClip <= nearClip) reader.Fail("farClip", "expected a number > nearClip");
}

Camera* Camera::Main(Engine& engine) {
  auto* list = engine.FindExtension<CameraList>();
  // The camera enabled earliest is the main one; disabling it passes the role to the next in the
  // list. Null when none is enabled.
  return list && !list->enabled.empty() ? list->enabled.front() : nullptr;
}

void Camera::OnEnable() { GetEngine().Extension<CameraList>().enabled.push_back(this); }

void Camera::OnDisable() { std::erase(GetEngine().Extension<CameraList>().enabled, this); }

// Scale is fixed at one, so scaling the camera's object does not stretch the picture.
Mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // World to camera, then flip z so that the camera's forward becomes view -z.
  Mat4 worldToCamera = Mat4::TRS(t.Position(), t.Rotation(), Vec3::One()).Inverse();
  Mat4 flip;
  flip(2, 2) = -1;
  return flip * worldToCamera;
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  // Dividing by 360 rather than 180 halves the angle: 60 degrees gives 1 / tan(30°), about 1.73.
  // Only x is divided by the aspect, so the field of view is vertical.
  float f = 1.0f / std::tan(fieldOfView * kPi / 360.0f);
  Mat4 p;
  p.m.fill(0);
  p(0, 0) = f / aspect;
  p(1, 1) = f;
  // Together with the next term and the -1 below, this maps the near plane to depth -1 and the far
  // plane to 1.
  p(2, 2) = (farClip + nearClip) / (nearClip - farClip);
  p(2, 3) = 2 * farClip * nearClip / (nearClip - farClip);
  p(3, 2) = -1;
  return p;
}

Mat4 Camera::ViewProjection(float aspect) const {
  const std::uint32_t stamp = GetTransform().ChangeStamp();
  CachedViewProjection& c = _cached;
  // The lens fields are public and can change without notice, so they are compared by value; the
  // stamp stands for the transform. A new input to either matrix must be added here too.
  if (!c.valid || c.stamp != stamp || c.aspect != aspect || c.fieldOfView != fieldOfView || c.nearClip != nearClip ||
      c.farClip != farClip) {
    c = {true, stamp, aspect, fieldOfView, nearClip, farClip, ProjectionMatrix(aspect) * ViewMatrix()};
  }
  return c.matrix;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, float width, float height) const {
  Mat4 vp = ViewProjection(width / height);
  float x = vp(0, 0) * world.x + vp(0, 1) * world.y + vp(0, 2) * world.z + vp(0, 3);
  float y = vp(1, 0) * world.x + vp(1, 1) * world.y + vp(1, 2) * world.z + vp(1, 3);
  float w = vp(3, 0) * world.x + vp(3, 1) * world.y + vp(3, 2) * world.z + vp(3, 3);
  // Depth is the distance along the camera's forward axis in world units, not the projected depth,
  // and is negative behind the camera.
  float depth = Dot(world - GetTransform().Position(), GetTransform().Forward());
  // A point level with the camera has w near 0, which would make the division below blow up.
  if (std::fabs(w) < 1e-6f) w = 1e-6f;
  // Maps -1..1 to the screen with y growing upwards: at width 800, an x of 0.5 lands at 600.
  return {(x / w * 0.5f + 0.5f) * width, (y / w * 0.5f + 0.5f) * height, depth};
}

std::array<Plane, 6> Camera::FrustumPlanes(float aspect) const {
  // Gribb-Hartmann: each plane is a sum or difference of the view-projection's rows.
  Mat4 vp = ViewProjection(aspect);
  auto row = [&](int r) { return std::array<float, 4>{vp(r, 0), vp(r, 1), vp(r, 2), vp(r, 3)}; };
  auto plane = [](std::array<float, 4> a, std::array<float, 4> b, float sign) {
    Vec3 n{a[0] + sign * b[0], a[1] + sign * b[1], a[2] + sign * b[2]};
    float d = a[3] + sign * b[3];
    // Normalising makes a plane's value at a point a true distance, positive on the inner side.
    float len = n.Length();
    return Plane{n / len, d / len};
  };
  auto r3 = row(3);
  // Left, right, bottom, top, near, far.
  return {plane(r3, row(0), 1),  plane(r3, row(0), -1), plane(r3, row(1), 1),
          plane(r3, row(1), -1), plane(r3, row(2), 1),  plane(r3, row(2), -1)};
}

}  // namespace engine::camera
