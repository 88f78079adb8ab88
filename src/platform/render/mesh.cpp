#include "platform/render/mesh.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "platform/math/vec.h"

namespace engine::render {
namespace {

void AddFlatTriangle(MeshData& mesh, Vec3 a, Vec3 b, Vec3 c) {
  Vec3 n = Cross(b - a, c - a).Normalized();
  auto base = static_cast<uint16_t>(mesh.vertices.size());
  mesh.vertices.push_back({a, n});
  mesh.vertices.push_back({b, n});
  mesh.vertices.push_back({c, n});
  mesh.indices.insert(mesh.indices.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2)});
}

void AddQuad(MeshData& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
  auto base = static_cast<uint16_t>(mesh.vertices.size());
  for (Vec3 p : {a, b, c, d}) mesh.vertices.push_back({p, normal});
  mesh.indices.insert(mesh.indices.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), base,
                                           static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
}

MeshData Box() {
  MeshData mesh;
  const float h = 0.5f;
  // +x, -x, +y, -y, +z, -z; corners counter-clockwise seen from outside.
  AddQuad(mesh, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
  AddQuad(mesh, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
  AddQuad(mesh, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
  AddQuad(mesh, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
  AddQuad(mesh, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
  AddQuad(mesh, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
  return mesh;
}

MeshData Plane() {
  MeshData mesh;
  AddQuad(mesh, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}, {0, 1, 0});
  return mesh;
}

MeshData Cylinder(int segments) {
  MeshData mesh;
  const float r = 0.5f, h = 0.5f;
  // Side: shared corners per column, smooth normals.
  for (int i = 0; i <= segments; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    Vec3 n{std::sin(a), 0, std::cos(a)};
    mesh.vertices.push_back({{n.x * r, -h, n.z * r}, n});
    mesh.vertices.push_back({{n.x * r, h, n.z * r}, n});
  }
  for (int i = 0; i < segments; ++i) {
    auto b = static_cast<uint16_t>(i * 2);
    mesh.indices.insert(mesh.indices.end(), {b, static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 1),
                                             static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2),
                                             static_cast<uint16_t>(b + 3)});
  }
  // Caps as fans around their centres.
  for (float y : {h, -h}) {
    Vec3 n{0, y > 0 ? 1.f : -1.f, 0};
    auto centre = static_cast<uint16_t>(mesh.vertices.size());
    mesh.vertices.push_back({{0, y, 0}, n});
    for (int i = 0; i <= segments; ++i) {
      float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
      mesh.vertices.push_back({{std::sin(a) * r, y, std::cos(a) * r}, n});
    }
    for (int i = 0; i < segments; ++i) {
      auto a = static_cast<uint16_t>(centre + 1 + i), b = static_cast<uint16_t>(centre + 2 + i);
      if (y > 0)
        mesh.indices.insert(mesh.indices.end(), {centre, a, b});
      else
        mesh.indices.insert(mesh.indices.end(), {centre, b, a});
    }
  }
  return mesh;
}

// A sphere of radius 0.5 whose upper half is lifted by `stretch` and lower half lowered by it,
// then y scaled: stretch 0 and scale 1 give a sphere; stretch 0.5 and scale 1/2 a capsule in the
// unit box, whose equator ring is doubled so the cylinder between the halves has full width.
MeshData Sphere(int rings, int segments, float stretch, float yScale) {
  MeshData mesh;
  const float r = 0.5f;
  struct Row {
    float v, lift;
  };
  std::vector<Row> rows;
  for (int ring = 0; ring <= rings; ++ring) {
    float v = kPi * static_cast<float>(ring) / static_cast<float>(rings);  // 0 at the top
    if (ring * 2 == rings && stretch != 0) {
      rows.push_back({v, stretch});
      rows.push_back({v, -stretch});
    } else {
      rows.push_back({v, ring * 2 < rings ? stretch : ring * 2 > rings ? -stretch : 0});
    }
  }
  for (const Row& row : rows) {
    float y = std::cos(row.v), s = std::sin(row.v);
    for (int i = 0; i <= segments; ++i) {
      float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
      Vec3 n{s * std::sin(a), y, s * std::cos(a)};
      Vec3 p{n.x * r, (n.y * r + row.lift) * yScale, n.z * r};
      // Squashing y bends the normal the other way (the inverse transpose of the scale).
      Vec3 normal = Vec3{n.x, n.y / yScale, n.z}.Normalized();
      mesh.vertices.push_back({p, normal});
    }
  }
  const int stride = segments + 1;
  for (int row = 0; row + 1 < static_cast<int>(rows.size()); ++row)
    for (int i = 0; i < segments; ++i) {
      auto a = static_cast<uint16_t>(row * stride + i), b = static_cast<uint16_t>(a + stride);
      mesh.indices.insert(mesh.indices.end(), {a, b, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + 1), b,
                                               static_cast<uint16_t>(b + 1)});
    }
  return mesh;
}

MeshData Capsule(int rings, int segments) { return Sphere(rings, segments, 0.5f, 0.5f); }

// A small generator of its own so that rock shapes never depend on the game's random numbers.
uint32_t NextRandom(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

MeshData Rock(int variant) {
  // An octahedron split once (18 corners), corners pushed in and out, shaded flat.
  std::vector<Vec3> corners{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  std::vector<std::array<int, 3>> faces{{0, 2, 4}, {4, 2, 1}, {1, 2, 5}, {5, 2, 0},
                                        {4, 3, 0}, {1, 3, 4}, {5, 3, 1}, {0, 3, 5}};
  auto midpoint = [&corners](int a, int b) {
    Vec3 m = ((corners[a] + corners[b]) * 0.5f).Normalized();
    for (std::size_t i = 0; i < corners.size(); ++i)
      if ((corners[i] - m).SqrLength() < 1e-6f) return static_cast<int>(i);
    corners.push_back(m);
    return static_cast<int>(corners.size() - 1);
  };
  std::vector<std::array<int, 3>> split;
  for (auto f : faces) {
    int ab = midpoint(f[0], f[1]), bc = midpoint(f[1], f[2]), ca = midpoint(f[2], f[0]);
    split.push_back({f[0], ab, ca});
    split.push_back({ab, f[1], bc});
    split.push_back({ca, bc, f[2]});
    split.push_back({ab, bc, ca});
  }
  uint32_t state = 0x9e3779b9u * static_cast<uint32_t>(variant % kRockVariants + 1);
  for (Vec3& c : corners) {
    float k = 0.72f + 0.28f * static_cast<float>(NextRandom(state) % 1000) / 1000.0f;
    c = c * k;
    if (c.y < 0) c.y *= 0.55f;  // a flatter base sits on the ground
  }
  // Fit the lump into the unit box.
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (Vec3 c : corners) {
    lo = {std::fmin(lo.x, c.x), std::fmin(lo.y, c.y), std::fmin(lo.z, c.z)};
    hi = {std::fmax(hi.x, c.x), std::fmax(hi.y, c.y), std::fmax(hi.z, c.z)};
  }
  Vec3 centre = (lo + hi) * 0.5f, extent = hi - lo;
  for (Vec3& c : corners) c = {(c.x - centre.x) / extent.x, (c.y - centre.y) / extent.y, (c.z - centre.z) / extent.z};
  MeshData mesh;
  for (auto f : split) AddFlatTriangle(mesh, corners[f[0]], corners[f[1]], corners[f[2]]);
  return mesh;
}

}  // namespace

MeshData MakeMesh(MeshKind kind, int variant) {
  switch (kind) {
    case MeshKind::Box: return Box();
    case MeshKind::Cylinder: return Cylinder(12);
    case MeshKind::Sphere: return Sphere(8, 12, 0, 1);
    case MeshKind::Capsule: return Capsule(8, 12);
    case MeshKind::Rock: return Rock(variant < 0 ? -variant : variant);
    case MeshKind::Plane: return Plane();
  }
  return Box();
}

}  // namespace engine::render
