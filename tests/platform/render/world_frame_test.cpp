// What the world pass gathers before drawing: batches of one mesh and one material, instance
// colours, frustum culling, blob shadows, and the lights that count.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/world_frame.h"
#include "render_scene.h"

namespace rendertest {
namespace {

// The tests put shapes, lights and usually a camera into a fresh scene, call BuildWorldFrame once
// and inspect the WorldFrame it filled. The instances form one flat array; a batch names a mesh, a
// variant and a material and points at its stretch of that array through first and count. Shadows,
// lights, ambient and the number of culled renderers sit beside it. Changes to renderers and
// lights have to be made before the build, since the frame is not refreshed afterwards.
TEST(WorldFrameTest, RenderersGroupByMeshAndMaterialInAFixedOrder) {
  RenderScene scene;
  scene.MakeCamera({0, 20, -20}, {0, 0, 0});
  Material& plain = scene.LoadMaterial("plain");
  Material& flash = scene.LoadMaterial("flash");
  // Interleaved on purpose: the batches must not follow the order of creation.
  scene.MakeShape("a", MeshKind::Sphere, {0, 0, 0}, Vec3::One(), Vec3::One(), &plain);
  // This flash box exists before the plain box "d", yet the plain box batch is expected first,
  // because plain was already met on sphere "a".
  scene.MakeShape("b", MeshKind::Box, {1, 0, 0}, Vec3::One(), Vec3::One(), &flash);
  scene.MakeShape("c", MeshKind::Sphere, {2, 0, 0}, Vec3::One(), Vec3::One(), &plain);
  scene.MakeShape("d", MeshKind::Box, {3, 0, 0}, Vec3::One(), Vec3::One(), &plain);
  scene.MakeShape("e", MeshKind::Box, {4, 0, 0}, Vec3::One(), Vec3::One(), &flash);
  MeshRenderer& rock0 = scene.MakeShape("r0", MeshKind::Rock, {5, 0, 0}, Vec3::One());
  MeshRenderer& rock1 = scene.MakeShape("r1", MeshKind::Rock, {6, 0, 0}, Vec3::One());
  rock1.variant = 1;
  rock0.variant = 0;
  WorldFrame frame;
  BuildWorldFrame(*scene.engine, 0.5625f, frame);
  ASSERT_TRUE(frame.hasCamera);
  struct Expected {
    MeshKind mesh;
    int variant;
    const Material* material;
    uint32_t count;
  };
  // Materials rank by first appearance (plain on "a", then flash on "b").
  std::vector<Expected> expected{{MeshKind::Box, 0, &plain, 1},
                                 {MeshKind::Box, 0, &flash, 2},
                                 {MeshKind::Sphere, 0, &plain, 2},
                                 {MeshKind::Rock, 0, nullptr, 1},
                                 {MeshKind::Rock, 1, nullptr, 1}};
  ASSERT_EQ(frame.batches.size(), expected.size());
  uint32_t first = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(frame.batches[i].mesh, expected[i].mesh);
    EXPECT_EQ(frame.batches[i].variant, expected[i].variant);
    EXPECT_EQ(frame.batches[i].material, expected[i].material);
    EXPECT_EQ(frame.batches[i].count, expected[i].count);
    // Batches lie end to end in the instance array: with counts 1, 2, 2, 1, 1 they start at 0, 1,
    // 3, 5 and 6, and the total is 7.
    EXPECT_EQ(frame.batches[i].first, first);
    first += expected[i].count;
  }
  EXPECT_EQ(frame.instances.size(), 7u);
}

TEST(WorldFrameTest, FloorsAreDrawnAfterWhatStandsOnThem) {
  RenderScene scene;
  scene.MakeCamera({0, 20, -20}, {0, 0, 0});
  scene.MakeShape("floor", MeshKind::Box, {0, -0.5f, 0}, {40, 1, 40});
  scene.MakeShape("pillar", MeshKind::Cylinder, {0, 1, 0}, {1, 2, 1});
  // The crate gets a material so that it can be told from the floor: both are boxes, and they must
  // land in separate batches.
  scene.MakeShape("crate", MeshKind::Box, {2, 0.5f, 0}, Vec3::One(), Vec3::One(), &scene.LoadMaterial("plain"));
  WorldFrame frame;
  BuildWorldFrame(*scene.engine, 0.5625f, frame);
  ASSERT_EQ(frame.batches.size(), 3u);
  EXPECT_EQ(frame.batches[0].mesh, MeshKind::Box);
  EXPECT_NE(frame.batches[0].material, nullptr) << "the crate first";
  EXPECT_EQ(frame.batches[1].mesh, MeshKind::Cylinder);
  // Sorted by mesh alone the floor would stand next to the crate, ahead of the cylinder.
  EXPECT_EQ(frame.batches[2].material, nullptr) << "the floor last";
  EXPECT_EQ(frame.batches[2].count, 1u);
}

TEST(WorldFrameTest, InstancesCarryTheirPlacementAndTintedColour) {
  RenderScene scene;
  scene.MakeCamera({0, 20, -20}, {0, 0, 0});
  scene.assets.Write("materials/half.json", R"({"type": "Material", "tint": [0.5, 1, 0]})");
  Material& half = scene.LoadMaterial("half");
  MeshRenderer& r = scene.MakeShape("box", MeshKind::Box, {1, 2, 3}, {2, 4, 6}, {0.8f, 0.6f, 1}, &half);
  r.center = {0, 2, 0};
  r.GetTransform().SetLocalScale({2, 2, 2});
  WorldFrame frame;
  BuildWorldFrame(*scene.engine, 1, frame);
  ASSERT_EQ(frame.instances.size(), 1u);
  const InstanceData& d = frame.instances[0];
  // The renderer's colour times the tint, channel by channel: 0.8 * 0.5, 0.6 * 1 and 1 * 0.
  EXPECT_FLOAT_EQ(d.color[0], 0.4f);
  EXPECT_FLOAT_EQ(d.color[1], 0.6f);
  EXPECT_FLOAT_EQ(d.color[2], 0);
  // The box's centre is lifted by center in the object's (scaled) space: (1, 2 + 2 * 2, 3).
  EXPECT_FLOAT_EQ(d.model[12], 1);
  EXPECT_FLOAT_EQ(d.model[13], 6);
  EXPECT_FLOAT_EQ(d.model[14], 3);
  // Without rotation the diagonal holds the scale alone: 2 * 2, 4 * 2 and 6 * 2.
  EXPECT_FLOAT_EQ(d.model[0], 4) << "size times the object's scale";
  EXPECT_FLOAT_EQ(d.model[5], 8);
  EXPECT_FLOAT_EQ(d.model[10], 12);
}

TEST(WorldFrameTest, WhatTheCameraCannotSeeIsLeftOut) {
  RenderScene scene;
  scene.MakeCamera({0, 5, -10}, {0, 0, 0});
  scene.MakeShape("seen", MeshKind::Box, {0, 0, 0}, Vec3::One());
  scene.MakeShape("behind", MeshKind::Box, {0, 5, -30}, Vec3::One());
  scene.MakeShape("far aside", MeshKind::Box, {80, 0, 0}, Vec3::One());
  MeshRenderer& off = scene.MakeShape("switched off", MeshKind::Box, {1, 0, 0}, Vec3::One());
  off.SetEnabled(false);
  // Big enough to reach into view although its centre is out of it.
  scene.MakeShape("wide", MeshKind::Box, {0, 0, -14}, {20, 1, 20});
  WorldFrame frame;
  BuildWorldFrame(*scene.engine, 0.5625f, frame);
  // Seen and wide remain. Wide spans z from -24 to -4, so it passes beneath the camera at z = -10
  // and comes out in front of it.
  EXPECT_EQ(frame.instances.size(), 2u);
  // Only behind and far aside count as culled; the switched-off renderer appears in neither
  // number.
  EXPECT_EQ(frame.culled, 2);
}

TEST(WorldFrameTest, BlobShadowsSitUnderTheOriginSizedToTheFootprint) {
  RenderScene scene;
  scene.MakeCamera({0, 10, -10}, {0, 0, 0});
  MeshRenderer& walker = scene.MakeShape("walker", MeshKind::Capsule, {2, 0, 1}, {0.8f, 1.6f, 0.6f});
  // Lifts the drawn capsule above the origin; the shadow is still expected at y = 0, the object's
  // own height.
  walker.center = {0, 0.8f, 0};
  walker.castsBlobShadow = true;
  scene.MakeShape("crate", MeshKind::Box, {0, 0, 0}, Vec3::One());
  WorldFrame frame;
  BuildWorldFrame(*scene.engine, 0.5625f, frame);
  ASSERT_EQ(frame.shadows.size(), 1u);
  EXPECT_FLOAT_EQ(frame.shadows[0].x, 2);
  EXPECT_FLOAT_EQ(frame.shadows[0].y, 0);
  EXPECT_FLOAT_EQ(frame.shadows[0].z, 1);
  // The larger side of the 0.8 x 0.6 footprint decides, giving 0.52.
  EXPECT_FLOAT_EQ(frame.shadows[0].radius, 0.65f * 0.8f);
}

TEST(WorldFrameTest, TheNearestLightsInViewCountUpToTheCap) {
  RenderScene scene;
  scene.MakeCamera({0, 10, -10}, {0, 0, 0});
  scene.MakeSettings({0.1f, 0.2f, 0.3f}, false).blobShadowStrength = 0.25f;
  // Twenty lights in a row going away from the camera, and two that do not count.
  std::vector<Light*> row;
  for (int i = 0; i < 20; ++i) row.push_back(&scene.MakeLight({0, 0, static_cast<float>(i) * 2}, 3, 1));
  // Nearer than all but the first of the row, so it would turn up as z = 1 if it were counted.
  scene.MakeLight({0, 0, 1}, 3, 0);                  // no intensity
  scene.MakeLight({0, 0, -60}, 3, 5);                // far behind the camera
  row[3]->SetEnabled(false);
  WorldFrame frame;
  BuildWorldFrame(*scene.engine, 0.5625f, frame);
  EXPECT_EQ(frame.ambient, (Vec3{0.1f, 0.2f, 0.3f}));
  EXPECT_FLOAT_EQ(frame.shadowStrength, 0.25f);
  ASSERT_EQ(frame.lights.size(), static_cast<std::size_t>(kMaxLights));
  std::vector<float> zs;
  for (const LightData& l : frame.lights) zs.push_back(l.position.z);
  std::vector<float> expected;
  // Walks z = 0, 2, 4, 8 and so on until the cap; 6 is missing because index 3 is switched off.
  // That leaves 19 lights, so the cap may be at most 19 for the size check above to hold.
  for (int i = 0; i < 20 && expected.size() < static_cast<std::size_t>(kMaxLights); ++i)
    if (i != 3) expected.push_back(static_cast<float>(i) * 2);
  EXPECT_EQ(zs, expected) << "nearest first, the switched-off one left out";
}

TEST(WorldFrameTest, WithoutACameraNothingIsGathered) {
  RenderScene scene;
  scene.MakeShape("box", MeshKind::Box, {0, 0, 0}, Vec3::One());
  scene.MakeLight({0, 1, 0}, 3);
  WorldFrame frame;
  BuildWorldFrame(*scene.engine, 1, frame);
  // The scene does hold a box and a light, so the empty lists come from the missing camera alone.
  EXPECT_FALSE(frame.hasCamera);
  EXPECT_TRUE(frame.instances.empty());
  EXPECT_TRUE(frame.lights.empty());
}

}  // namespace
}  // namespace rendertest
