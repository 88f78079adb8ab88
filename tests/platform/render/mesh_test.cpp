// The generated shapes: each fills the unit box, winds its triangles outwards with unit normals,
// and the rock's variants are distinct lumps that never change between runs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace rendertest {
namespace {

using engine::Cross;
using engine::Dot;
using engine::Vec3;
using namespace engine::render;

TEST(MeshTest, EveryShapeFillsTheUnitBoxAndFacesOutwards) {
  for (int k = 0; k < kMeshKindCount; ++k) {
    auto kind = static_cast<MeshKind>(k);
    SCOPED_TRACE(MeshKindName(kind));
    MeshData mesh = MakeMesh(kind);
    ASSERT_FALSE(mesh.vertices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const MeshVertex& v : mesh.vertices) {
      lo = {std::fmin(lo.x, v.position.x), std::fmin(lo.y, v.position.y), std::fmin(lo.z, v.position.z)};
      hi = {std::fmax(hi.x, v.position.x), std::fmax(hi.y, v.position.y), std::fmax(hi.z, v.position.z)};
      EXPECT_NEAR(v.normal.Length(), 1, 1e-4);
    }
    const bool flat = kind == MeshKind::Plane;
    for (float value : {lo.x, lo.z}) EXPECT_NEAR(value, -0.5f, 1e-3);
    for (float value : {hi.x, hi.z}) EXPECT_NEAR(value, 0.5f, 1e-3);
    EXPECT_NEAR(lo.y, flat ? 0 : -0.5f, 1e-3);
    EXPECT_NEAR(hi.y, flat ? 0 : 0.5f, 1e-3);

    int inwards = 0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
      for (int j = 0; j < 3; ++j) ASSERT_LT(mesh.indices[i + j], mesh.vertices.size());
      const MeshVertex &a = mesh.vertices[mesh.indices[i]], &b = mesh.vertices[mesh.indices[i + 1]],
                       &c = mesh.vertices[mesh.indices[i + 2]];
      Vec3 wound = Cross(b.position - a.position, c.position - a.position);
      if (wound.SqrLength() < 1e-12f) continue;  // a sliver at a pole
      // The winding agrees with the vertex normals, and (all shapes being lumps around the centre)
      // points away from the centre.
      Vec3 normals = a.normal + b.normal + c.normal;
      EXPECT_GT(Dot(wound, normals), 0) << "triangle " << i / 3;
      Vec3 centroid = (a.position + b.position + c.position) / 3;
      if (!flat && Dot(wound, centroid) <= 0) ++inwards;
    }
    EXPECT_EQ(inwards, 0);
  }
}

TEST(MeshTest, RockVariantsDifferAndAreStable) {
  MeshData a = MakeMesh(MeshKind::Rock, 0), again = MakeMesh(MeshKind::Rock, 0), b = MakeMesh(MeshKind::Rock, 1);
  ASSERT_EQ(a.vertices.size(), again.vertices.size());
  bool differs = false;
  for (std::size_t i = 0; i < a.vertices.size(); ++i) {
    EXPECT_EQ(a.vertices[i].position, again.vertices[i].position);
    differs = differs || !(a.vertices[i].position == b.vertices[i].position);
  }
  EXPECT_TRUE(differs);
  // Variants past the last wrap around rather than fail.
  MeshData wrapped = MakeMesh(MeshKind::Rock, kRockVariants);
  EXPECT_EQ(wrapped.vertices[5].position, a.vertices[5].position);
}

}  // namespace
}  // namespace rendertest
