#pragma once
// The generated shapes every scene object is drawn with (no binary art).
// - Every shape fills the box [-0.5, 0.5] on each axis, so a renderer's size is the object's
//   bounding box in metres; the capsule's ends are half spheres when it is twice as high as wide.
// - Triangles wind counter-clockwise seen from outside; normals point outwards and are unit
//   length. Flat-shaded shapes (box, plane, rock) repeat corners per face.
// - The rock is a low-poly lump: a coarse sphere whose corners are pushed in and out by a seeded
//   generator of its own, so one variant always looks the same.
#include <cstdint>
#include <vector>

#include "platform/math/vec.h"

namespace engine::render {

enum class MeshKind { Box, Cylinder, Sphere, Capsule, Rock, Plane };
inline constexpr int kMeshKindCount = 6;
// Different rock shapes; each variant is one mesh (and one draw call per material).
inline constexpr int kRockVariants = 4;

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;  // triangles
};

// The shape of a kind; `variant` picks the rock (taken modulo kRockVariants), others ignore it.
[[nodiscard]] MeshData MakeMesh(MeshKind kind, int variant = 0);

}  // namespace engine::render
