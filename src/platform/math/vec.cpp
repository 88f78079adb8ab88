/*
 * Builds rotations as quaternions, converts them to and from Euler angles in degrees, and
 * composes, applies and inverts 4x4 matrices. Matrices are stored column by column, with the
 * translation in elements 12 to 14. Products apply their right-hand factor first, an order that
 * Euler, EulerAngles and TRS all depend on.
 */
#include "platform/math/vec.h"

#include <algorithm>

namespace engine {

// A quaternion holds the sine and cosine of half the angle: 90 degrees about (0, 1, 0) gives about
// (0, 0.707, 0, 0.707).
Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 a = axis.Normalized();
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {a.x * s, a.y * s, a.z * s, std::cos(half)};
}

// Rolls about forward first, then pitches about right, then yaws about up. EulerAngles undoes
// exactly this order, so the two must change together.
Quat Quat::Euler(Vec3 d) {
  return AngleAxis(d.y, Vec3::Up()) * AngleAxis(d.x, Vec3::Right()) * AngleAxis(d.z, Vec3::Forward());
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  if (f.SqrLength() == 0) return Identity();
  Vec3 r = Cross(up, f).Normalized();
  // An up vector parallel to forward gives no right axis, as when looking straight up with up at
  // (0, 1, 0); the forward axis then takes its place.
  if (r.SqrLength() == 0) r = Cross(Vec3::Forward(), f).Normalized();
  Vec3 u = Cross(f, r);
  // Columns r, u, f form the rotation matrix.
  float trace = r.x + u.y + f.z;
  Quat q;
  // Each branch works out the largest component first and divides by it, which keeps s away from
  // zero. A half turn about y has the diagonal (-1, 1, -1) and trace -1, where the first formula
  // would divide by zero; the y branch gets s = 4 and y = 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.f) * 2.f;
    q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
  } else if (r.x > u.y && r.x > f.z) {
    float s = std::sqrt(1.f + r.x - u.y - f.z) * 2.f;
    q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
  } else if (u.y > f.z) {
    float s = std::sqrt(1.f + u.y - r.x - f.z) * 2.f;
    q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
  } else {
    float s = std::sqrt(1.f + f.z - r.x - u.y) * 2.f;
    q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
  }
  return q.Normalized();
}

Quat Quat::Normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  return l > 1e-12f ? Quat{x / l, y / l, z / l, w / l} : Identity();
}

// Gives the same result as the product q * v * conjugate(q) with fewer operations, but only for a
// unit quaternion. A 90 degree turn about y takes (0, 0, 1) to (1, 0, 0).
Vec3 Quat::operator*(Vec3 v) const {
  Vec3 u{x, y, z};
  Vec3 t = Cross(u, v) * 2.f;
  return v + t * w + Cross(u, t);
}

Vec3 Quat::EulerAngles() const {
  // Inverse of Euler(): rotation = Ry * Rx * Rz.
  Vec3 f = *this * Vec3::Forward();
  Vec3 u = *this * Vec3::Up();
  // A positive pitch tips forward downwards, hence the minus sign. The clamp stops a rounding
  // error just past 1 from making asin return NaN.
  float pitch = std::asin(std::clamp(-f.y, -1.f, 1.f));
  float yaw = std::atan2(f.x, f.z);
  Quat noRoll = AngleAxis(yaw * kRadToDeg, Vec3::Up()) * AngleAxis(pitch * kRadToDeg, Vec3::Right());
  Vec3 u0 = noRoll * Vec3::Up();
  Vec3 r0 = noRoll * Vec3::Right();
  // Roll is the angle from the up axis of the rotation without roll to the real one. Near a pitch
  // of 90 degrees yaw is poorly defined, but measuring roll against the chosen yaw still completes
  // the rotation.
  float roll = std::atan2(-Dot(u, r0), Dot(u, u0));
  // Moves angles into the 0 to 360 range: -30 becomes 330.
  auto wrap = [](float deg) { return deg < 0 ? deg + 360.f : deg; };
  return {wrap(pitch * kRadToDeg), wrap(yaw * kRadToDeg), wrap(roll * kRadToDeg)};
}

// Scales first, then rotates, then translates: the columns are the rotated axes, each stretched by
// its own scale, followed by the position.
Mat4 Mat4::TRS(Vec3 p, Quat q, Vec3 s) {
  Vec3 r = q * Vec3{1, 0, 0} * s.x;
  Vec3 u = q * Vec3{0, 1, 0} * s.y;
  Vec3 f = q * Vec3{0, 0, 1} * s.z;
  Mat4 out;
  out.m = {r.x, r.y, r.z, 0, u.x, u.y, u.z, 0, f.x, f.y, f.z, 0, p.x, p.y, p.z, 1};
  return out;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 out;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += (*this)(r, k) * o(k, c);
      out(r, c) = sum;
    }
  return out;
}

// Treats the point as having a fourth coordinate of 1 and ignores the bottom row, so there is no
// perspective divide.
Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the translation, as suits directions and offsets.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Mat4 Mat4::Inverse() const {
  // General 4x4 inverse by cofactors.
  const auto& a = m;
  std::array<float, 16> inv{};
  // The terms go straight to their transposed places, so inv holds the adjugate and needs only the
  // division by the determinant.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] -
           a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] +
           a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] -
           a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] +
            a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
            a[8] * a[2] * a[5];
  // Expands along the first stored column, reusing the four cofactors already computed for it.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 out;
  // Too close to singular to divide: the result is a default-constructed Mat4. The limit is
  // absolute, so a uniform scale of 1e-7, with determinant 1e-21, already falls under it.
  if (std::fabs(det) < 1e-20f) return out;
  for (int i = 0; i < 16; ++i) out.m[i] = inv[i] / det;
  return out;
}

}  // namespace engine
