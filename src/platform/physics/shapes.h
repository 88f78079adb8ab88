#pragma once
// World-space collision shapes and their axis-aligned bounds. Colliders turn their authored
// fields and their object's transform into one of these on every physics step and every query;
// the narrow phase, ray casts and sweeps only ever see these plain values.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/math/vec.h"

namespace engine::physics {

// An axis-aligned box in world space.
struct Aabb {
  Vec3 min;
  Vec3 max;

  [[nodiscard]] Vec3 Center() const { return (min + max) * 0.5f; }
  [[nodiscard]] Vec3 Extents() const { return (max - min) * 0.5f; }
  [[nodiscard]] Vec3 Size() const { return max - min; }
  [[nodiscard]] bool Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
           o.min.z <= max.z;
  }
  [[nodiscard]] bool Contains(Vec3 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
  // This box grown to also cover `o`.
  [[nodiscard]] Aabb Union(const Aabb& o) const {
    return {{std::min(min.x, o.min.x), std::min(min.y, o.min.y), std::min(min.z, o.min.z)},
            {std::max(max.x, o.max.x), std::max(max.y, o.max.y), std::max(max.z, o.max.z)}};
  }
  [[nodiscard]] Aabb Translated(Vec3 d) const { return {min + d, max + d}; }
};

enum class ShapeKind : std::uint8_t { Sphere, Capsule, Box };

// One shape; which fields count depends on the kind:
// - Sphere: center, radius.
// - Capsule: the segment a-b (center is its middle), radius.
// - Box: center, axes (unit, world space), half (half extents along the axes).
struct WorldShape {
  ShapeKind kind = ShapeKind::Sphere;
  Vec3 center;
  float radius = 0;
  Vec3 a, b;
  std::array<Vec3, 3> axes{Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}};
  Vec3 half;

  static WorldShape Sphere(Vec3 center, float radius);
  static WorldShape Capsule(Vec3 a, Vec3 b, float radius);
  static WorldShape Box(Vec3 center, Quat rotation, Vec3 half);

  [[nodiscard]] Aabb Bounds() const;
  [[nodiscard]] WorldShape Translated(Vec3 d) const;
  // Half of the shape's thinnest dimension: a sweep moving by no more than this per sample
  // cannot jump over a wall, however thin.
  [[nodiscard]] float MinHalfExtent() const;
  // The radius of a sphere about `point` that holds the whole shape.
  [[nodiscard]] float EnclosingRadius(Vec3 point) const;
};

// The authored values a shape is built from besides the pose; a kind leaves unused ones at 0.
struct ShapeFields {
  Vec3 center;
  Vec3 size;
  float radius = 0;
  float height = 0;
  int direction = 0;

  // Bit for bit, so a NaN field does not look changed on every step.
  [[nodiscard]] bool Same(const ShapeFields& o) const { return std::memcmp(this, &o, sizeof(ShapeFields)) == 0; }
};
static_assert(sizeof(ShapeFields) == 9 * sizeof(float), "no padding, so Same compares values only");

}  // namespace engine::physics
