// The renderer drawing into an offscreen framebuffer: light circles against the near-black
// ambient, unlit and hit-flash materials, blob shadows, instancing, and the UI's text and images
// over the world.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "render_scene.h"

namespace rendertest {
namespace {

using testsupport::Image;

// Each test builds a scene, draws it through Frame into an offscreen buffer and judges the pixels
// or the renderer's LastFrame counts. World tests find their pixels by projecting a world point
// with the camera; its y runs up from the bottom and PatchMedian flips it, so the projection must
// use the same size as the frame. This size is half the default 540 x 960 screen; UI tests that
// address single pixels use the full size, where canvas units equal pixels. Frame creates its
// renderer in the first Render, so LastFrame can be read only afterwards. Without GL the tests are
// skipped.
constexpr int kW = 270, kH = 480;

TEST(RendererTest, ALightMakesACircleOnTheGroundAndTheRestStaysNearBlack) {
  RenderScene scene;
  camera::Camera& cam = scene.MakeCamera({0, 12, -12}, {0, 0, 0});
  scene.MakeSettings({0.02f, 0.02f, 0.02f});
  scene.MakeGround({0.6f, 0.6f, 0.6f});
  scene.MakeLight({0, 0.5f, 0}, 4, 1.5f);
  Frame frame(scene, kW, kH);
  RENDERTEST_REQUIRE_GL(frame);
  Image image = frame.Render();
  testsupport::SaveForInspection(image, "renderer_light");
  EXPECT_EQ(frame.renderer->LastFrame().lights, 1);

  auto at = [&](Vec3 world) {
    Vec3 s = cam.WorldToScreenPoint(world, kW, kH);
    // The median of a 5 x 5 patch keeps a single odd pixel from deciding the result.
    return image.PatchMedian(s.x, s.y, 2);
  };
  // The light hangs 0.5 above the origin with a range of 4. The edge point is about 3.54 away from
  // it, just inside, while the points at 6 and 10 are well outside.
  float centre = at({0, 0, 0}), edge = at({3.5f, 0, 0}), outside = at({6, 0, 0}), far = at({0, 0, 10});
  EXPECT_GT(centre, 0.4f);
  EXPECT_GT(centre, edge) << "light falls off towards the circle's edge";
  EXPECT_LT(outside, 0.03f) << "outside every light only the ambient is left";
  EXPECT_LT(far, 0.03f);
}

// A light's falloff over a plain ground is smooth: no flat rings of one 8-bit value. Along a
// row through the falloff the colour never stays the same for long runs of pixels (a step of
// noise breaks the bands up).
TEST(RendererTest, ALightsFalloffShowsNoBands) {
  RenderScene scene;
  // A camera exactly above its target would look parallel to the up axis, which leaves its heading
  // undefined. The small offset in z gives it one and still looks almost straight down.
  scene.MakeCamera({0, 14, -0.01f}, {0, 0, 0});
  scene.MakeSettings(Vec3::Zero());
  scene.MakeGround({0.4f, 0.4f, 0.4f});
  scene.MakeLight({0, 0.5f, 0}, 12, 0.6f);
  Frame frame(scene, kW, kH);
  RENDERTEST_REQUIRE_GL(frame);
  Image image = frame.Render();
  testsupport::SaveForInspection(image, "renderer_falloff");
  // Outwards the light only falls, so a pixel brighter than its inner neighbour is the noise
  // at work; a banded falloff has none and long runs of one value.
  int longest = 0, run = 0, rises = 0;
  uint8_t last = 0;
  // Walks the middle row from the centre to the right edge. The first column has no inner
  // neighbour, so it starts a run of 1 and cannot count as a rise. Greens of 90, 90, 89, 90 give
  // runs of 1, 2, 1, 1, hence a longest run of 2 and one rise.
  for (int x = kW / 2; x < kW; ++x) {
    // The offset of 1 picks green, the channel that weighs most in the luminance.
    const uint8_t green = image.rgba[(static_cast<std::size_t>(kH / 2) * kW + x) * 4 + 1];
    run = x > kW / 2 && green == last ? run + 1 : 1;
    rises += x > kW / 2 && green > last ? 1 : 0;
    last = green;
    longest = std::max(longest, run);
  }
  EXPECT_GT(image.Luminance(kW / 2, kH / 2), 0.1f) << "the light is there";
  EXPECT_LE(longest, 6) << "a band of " << longest << " pixels of one value";
  EXPECT_GE(rises, 10) << "the falloff steps down in clean bands";
}

TEST(RendererTest, LightsComingAndGoingAreAllDrawn) {
  RenderScene scene;
  camera::Camera& cam = scene.MakeCamera({0, 14, -10}, {0, 0, 2});
  scene.MakeSettings(Vec3::Zero());
  scene.MakeGround({0.6f, 0.6f, 0.6f});
  Frame frame(scene, kW, kH);
  RENDERTEST_REQUIRE_GL(frame);
  auto at = [&](const Image& image, Vec3 world) {
    Vec3 s = cam.WorldToScreenPoint(world, kW, kH);
    return image.PatchMedian(s.x, s.y, 2);
  };
  // This first render also creates the renderer that the later frames share, so the test covers
  // lights being added to and removed from a renderer already in use.
  EXPECT_LT(at(frame.Render(), {0, 0, 0}), 0.02f) << "no light at all";
  Light& first = scene.MakeLight({-3, 0.5f, 0}, 3, 1.5f);
  Image one = frame.Render();
  // The two lights are about 7.2 apart with a range of 3 each, so neither reaches the spot
  // measured under the other.
  scene.MakeLight({3, 0.5f, 4}, 3, 1.5f);
  Image two = frame.Render();
  EXPECT_GT(at(one, {-3, 0, 0}), 0.3f);
  EXPECT_LT(at(one, {3, 0, 4}), 0.02f);
  EXPECT_GT(at(two, {-3, 0, 0}), 0.3f);
  EXPECT_GT(at(two, {3, 0, 4}), 0.3f);
  EXPECT_EQ(frame.renderer->LastFrame().lights, 2);
  // Switches off the light added first, so the remaining one must still be drawn after its
  // predecessor has gone.
  first.SetEnabled(false);
  Image back = frame.Render();
  EXPECT_LT(at(back, {-3, 0, 0}), 0.02f);
  EXPECT_GT(at(back, {3, 0, 4}), 0.3f);
}

TEST(RendererTest, UnlitAndHitFlashMaterialsShowInTheDark) {
  RenderScene scene;
  camera::Camera& cam = scene.MakeCamera({0, 8, -8}, {0, 0, 0});
  // With no ambient and no light in the scene, whatever brightness shows comes from the materials.
  scene.MakeSettings(Vec3::Zero());
  scene.MakeGround();
  Material& plain = scene.LoadMaterial("plain");
  Material& flash = scene.LoadMaterial("flash");
  Material& unlit = scene.LoadMaterial("unlit");
  scene.MakeShape("plain", MeshKind::Box, {-3, 0.5f, 0}, Vec3::One(), {0.8f, 0.2f, 0.2f}, &plain);
  // Same colour as the plain box, so the difference between the two comes from the material alone.
  scene.MakeShape("flash", MeshKind::Box, {0, 0.5f, 0}, Vec3::One(), {0.8f, 0.2f, 0.2f}, &flash);
  scene.MakeShape("unlit", MeshKind::Box, {3, 0.5f, 0}, Vec3::One(), {0.2f, 0.8f, 0.2f}, &unlit);
  Frame frame(scene, kW, kH);
  RENDERTEST_REQUIRE_GL(frame);
  Image image = frame.Render();
  auto at = [&](Vec3 world) {
    Vec3 s = cam.WorldToScreenPoint(world, kW, kH);
    return image.PatchMedian(s.x, s.y, 1);
  };
  EXPECT_LT(at({-3, 0.5f, 0}), 0.02f) << "a lit surface with no light is black";
  EXPECT_GT(at({0, 0.5f, 0}), 0.95f) << "a full hit flash is white";
  // The expected value is the luminance of the box's own colour, about 0.629, with no lighting
  // applied.
  EXPECT_NEAR(at({3, 0.5f, 0}), 0.2126f * 0.2f + 0.7152f * 0.8f + 0.0722f * 0.2f, 0.03f) << "unlit shows its colour";
}

TEST(RendererTest, AHighlightRimsTheSilhouette) {
  RenderScene scene;
  camera::Camera& cam = scene.MakeCamera({0, 0, -6}, {0, 0, 0});
  scene.MakeSettings(Vec3::Zero());
  scene.assets.Write("materials/rim.json", R"({"type": "Material", "highlight": 1, "highlightColor": [1, 1, 0]})");
  scene.MakeShape("ball", MeshKind::Sphere, {0, 0, 0}, {2, 2, 2}, Vec3::One(), &scene.LoadMaterial("rim"));
  Frame frame(scene, kW, kH);
  RENDERTEST_REQUIRE_GL(frame);
  Image image = frame.Render();
  // The ball has a radius of 1. The first point is the one nearest the camera, where the surface
  // faces it; the second lies close to the outline, at about 0.98 from the middle, so its patch
  // still falls on the ball.
  Vec3 centre = cam.WorldToScreenPoint({0, 0, -1}, kW, kH), edge = cam.WorldToScreenPoint({0.93f, 0, -0.3f}, kW, kH);
  EXPECT_LT(image.PatchMedian(centre.x, centre.y, 1), 0.05f) << "facing the camera: no rim, no light";
  EXPECT_GT(image.PatchMedian(edge.x, edge.y, 1), 0.3f) << "towards the silhouette the rim shows";
}

TEST(RendererTest, BlobShadowsDarkenTheLitGroundUnderCharacters) {
  RenderScene scene;
  camera::Camera& cam = scene.MakeCamera({0, 10, -6}, {0, 0, 0});
  scene.MakeSettings(Vec3::Zero()).blobShadowStrength = 0.8f;
  scene.MakeGround({0.7f, 0.7f, 0.7f});
  scene.MakeLight({0, 6, 0}, 14, 1.2f);
  // A flat body held high above its origin (which stands on the ground), so the ground around the
  // foot is open to the camera and the shadow can be seen there.
  MeshRenderer& body = scene.MakeShape("body", MeshKind::Sphere, {0, 0, 0}, {1.2f, 0.3f, 1.2f});
  body.center = {0, 2.5f, 0};
  body.castsBlobShadow = true;
  Frame frame(scene, kW, kH);
  RENDERTEST_REQUIRE_GL(frame);
  // The two frames differ only in the shadow flag, so comparing the same pixel in both isolates
  // the shadow.
  Image withShadow = frame.Render();
  EXPECT_EQ(frame.renderer->LastFrame().shadows, 1);
  body.castsBlobShadow = false;
  Image without = frame.Render();
  Vec3 s = cam.WorldToScreenPoint({0.25f, 0, -0.25f}, kW, kH);
  float shaded = withShadow.PatchMedian(s.x, s.y, 1), open = without.PatchMedian(s.x, s.y, 1);
  // Makes sure the spot is well lit without the shadow; otherwise the ratio below would compare
  // two nearly black values.
  EXPECT_GT(open, 0.3f);
  EXPECT_LT(shaded, open * 0.8f) << "shaded " << shaded << " open " << open;
  EXPECT_EQ(frame.renderer->LastFrame().shadows, 0);
}

TEST(RendererTest, ShapesOfOneMeshAndMaterialAreOneDrawCall) {
  RenderScene scene;
  scene.MakeCamera({0, 30, -30}, {0, 0, 0});
  scene.MakeSettings();
  Material& plain = scene.LoadMaterial("plain");
  // Lays the boxes out in 12 columns and 10 rows. The integer division happens before the cast, so
  // box 25 is in column 1 and row 2, at x = -5 and z = -3. The balls fill 6 columns and 5 rows in
  // the same way.
  for (int i = 0; i < 120; ++i)
    scene.MakeShape("box", MeshKind::Box, {static_cast<float>(i % 12) - 6, 0, static_cast<float>(i / 12) - 5},
                    {0.5f, 0.5f, 0.5f}, Vec3::One(), &plain);
  for (int i = 0; i < 30; ++i)
    scene.MakeShape("ball", MeshKind::Sphere, {static_cast<float>(i % 6), 1, static_cast<float>(i / 6)},
                    {0.5f, 0.5f, 0.5f}, Vec3::One(), &plain);
  Frame frame(scene, kW, kH);
  RENDERTEST_REQUIRE_GL(frame);
  frame.Render();
  FrameStats stats = frame.renderer->LastFrame();
  // 120 boxes and 30 balls share one material, so the mesh alone splits them into two batches.
  EXPECT_EQ(stats.instances, 150);
  EXPECT_EQ(stats.batches, 2);
  EXPECT_EQ(stats.drawCalls, 2) << "no UI and no shadows: one call per batch";
}

TEST(RendererTest, TextIsDrawnInItsColourOverTheWorld) {
  RenderScene scene;
  scene.MakeSettings();
  SceneObject& canvas = scene.MakeCanvas();
  SceneObject& label = scene.Element("label", canvas, {{20, 400}, {500, 160}});
  auto& text = label.AddComponent<ui::Text>();
  text.text = "Murkhold <color=#ff0000>red</color>";
  text.fontSize = 60;
  text.alignment = ui::TextAlignment::MiddleCenter;
  Frame frame(scene, 540, 960);
  RENDERTEST_REQUIRE_GL(frame);
  Image image = frame.Render();
  testsupport::SaveForInspection(image, "renderer_text");
  // Rows 400..560 from the bottom are rows 400..560 from the top on a 960-high frame.
  int white = 0, red = 0, elsewhere = 0;
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 540; ++x) {
      const uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * 540 + x) * 4];
      bool inRect = x >= 20 && x < 520 && y >= 960 - 560 && y < 960 - 400;
      // Half-covered pixels at the letters' edges may fit neither this test nor the red one, so
      // the counts are lower bounds on solid letter pixels.
      if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++white;
      if (p[0] > 200 && p[1] < 60 && p[2] < 60) ++red;
      // The combined bits are zero only for pure black. There is no camera and so no world behind
      // the text, which means even a faint stray pixel outside the label is counted.
      if (!inRect && (p[0] | p[1] | p[2]) != 0) ++elsewhere;
    }
  EXPECT_GT(white, 800) << "the white letters";
  EXPECT_GT(red, 200) << "the red run";
  EXPECT_EQ(elsewhere, 0) << "nothing outside the label's rect";
  EXPECT_EQ(frame.renderer->LastFrame().drawCalls, 1) << "the whole UI is one call";
}

TEST(RendererTest, ImagesBlendWithTheirGroupsOpacity) {
  RenderScene scene;
  scene.MakeSettings();
  SceneObject& canvas = scene.MakeCanvas();
  SceneObject& panel = scene.Element("panel", canvas, {{0, 0}, {540, 960}});
  auto& group = panel.AddComponent<ui::CanvasGroup>();
  // The opacity is set on the parent panel and not on the image, so the test shows that it reaches
  // the children. White at half opacity over black is 127.5, hence 128 with a small tolerance.
  group.alpha = 0.5f;
  auto& image = scene.Element("white", panel, {{100, 100}, {200, 200}}).AddComponent<ui::Image>();
  image.color = ui::Color::White();
  Frame frame(scene, 540, 960);
  RENDERTEST_REQUIRE_GL(frame);
  Image out = frame.Render();
  // Centre of the image: (200, 200) from the bottom-left, row 759 from the top.
  const uint8_t* p = &out.rgba[(static_cast<std::size_t>(959 - 200) * 540 + 200) * 4];
  EXPECT_NEAR(p[0], 128, 3);
  group.alpha = 1;
  out = frame.Render();
  // The pointer is taken again because assigning the new image replaces the pixel buffer the old
  // one pointed into.
  p = &out.rgba[(static_cast<std::size_t>(959 - 200) * 540 + 200) * 4];
  EXPECT_EQ(p[0], 255);
  // The point (50, 50) is inside the panel but outside the image, which starts at 100, and a panel
  // with only a group draws nothing.
  const uint8_t* outside = &out.rgba[(static_cast<std::size_t>(959 - 50) * 540 + 50) * 4];
  EXPECT_EQ(outside[0], 0);
}

// Sprites sit beside each other in the atlas: drawn at any size, a round sprite's empty corners
// stay empty, with no line of its neighbour along an edge.
TEST(RendererTest, ASpritesCornersStayEmptyAtEverySize) {
  RenderScene scene;
  scene.MakeSettings();
  SceneObject& canvas = scene.MakeCanvas();
  struct Case {
    const char* sprite;
    float size, x, y;  // the rect's bottom-left
  };
  // The sizes scale the same sprites up and down, and the rects do not overlap, so light found on
  // one rect's edge cannot come from another element.
  const Case cases[] = {{"circle", 96, 10, 600},  {"circle", 40, 130, 600}, {"circle", 150, 200, 600},
                        {"ring", 256, 10, 200}, {"ring", 100, 300, 200}};
  for (const Case& c : cases) {
    auto& image = scene.Element(c.sprite, canvas, {{c.x, c.y}, {c.size, c.size}}).AddComponent<ui::Image>();
    image.sprite = c.sprite;
    image.color = ui::Color::White();
  }
  Frame frame(scene, 540, 960);
  RENDERTEST_REQUIRE_GL(frame);
  Image out = frame.Render();
  testsupport::SaveForInspection(out, "renderer_sprite_edges");
  for (const Case& c : cases) {
    // The pixels along the four edges of the sprite's rect, away from the middle where the shape
    // touches them: all dark.
    const int left = static_cast<int>(c.x), right = static_cast<int>(c.x + c.size) - 1;
    // Turns the rect's bottom-up y into rows from the top, both ends inclusive. The circle of size
    // 96 at y = 600 covers rows 264 to 359, which is 96 rows.
    const int top = 959 - static_cast<int>(c.y + c.size) + 1, bottom = 959 - static_cast<int>(c.y);
    // Only the outer fifth of an edge is sampled, measured from a corner, since a round shape
    // touches its rect near the middle. For size 96 that is 19 pixels.
    const int inset = static_cast<int>(c.size * 0.2f);
    // Keeps the brightest sample, so a single lit pixel is enough to fail; an average would hide a
    // thin line.
    float brightest = 0;
    for (int y = top; y <= top + inset; ++y)
      for (int column : {left, right}) brightest = std::max(brightest, out.Luminance(column, y));
    for (int y = bottom - inset; y <= bottom; ++y)
      for (int column : {left, right}) brightest = std::max(brightest, out.Luminance(column, y));
    for (int column = left; column <= left + inset; ++column)
      for (int row : {top, bottom}) brightest = std::max(brightest, out.Luminance(column, row));
    EXPECT_LT(brightest, 0.02f) << c.sprite << " at " << c.size;
    // And the shape is there: the middle of its left edge is lit.
    EXPECT_GT(out.Luminance(left + static_cast<int>(c.size * 0.04f) + 1, (top + bottom) / 2), 0.3f)
        << c.sprite << " at " << c.size;
  }
}

TEST(RendererTest, WithoutACameraTheFrameIsClearedAndTheUiStillDrawn) {
  RenderScene scene;
  scene.MakeSettings();
  scene.MakeGround();
  SceneObject& canvas = scene.MakeCanvas();
  scene.Element("white", canvas, {{0, 0}, {540, 100}}).AddComponent<ui::Image>();
  Frame frame(scene, 540, 960);
  RENDERTEST_REQUIRE_GL(frame);
  Image out = frame.Render();
  // The ground is in the scene, but without a camera no instance is collected for drawing.
  EXPECT_EQ(frame.renderer->LastFrame().instances, 0);
  EXPECT_EQ(out.Luminance(270, 10), 0);
  // Rows count from the top, so row 950 lies in the bar, which covers the lowest 100 rows, while
  // row 10 above shows the black of the cleared frame.
  EXPECT_GT(out.Luminance(270, 950), 0.99f);
}

TEST(OffscreenContextTest, ReadsPixelsTopDownAndRefusesAnEmptySize) {
  // A context that cannot be made does not throw here: it reports through ok and error, which the
  // skip macro also relies on.
  OffscreenContext empty(0, 10);
  EXPECT_FALSE(empty.ok);
  EXPECT_FALSE(empty.error.empty());

  RenderScene scene;
  scene.MakeSettings();
  SceneObject& canvas = scene.MakeCanvas();
  // A white bar along the top of the screen only.
  scene.Element("top", canvas, {{0, 900}, {540, 60}}).AddComponent<ui::Image>();
  // The frame is a tenth of the 540 x 960 screen, so the 60-unit bar becomes the top 6 rows. Row 1
  // is inside it and row 94 far below; rows read bottom-up would swap the two results.
  Frame frame(scene, 54, 96);
  RENDERTEST_REQUIRE_GL(frame);
  EXPECT_FALSE(frame.context.GlRenderer().empty());
  Image out = frame.Render();
  ASSERT_EQ(out.rgba.size(), 54u * 96u * 4u);
  EXPECT_GT(out.Luminance(27, 1), 0.99f) << "row 0 is the top";
  EXPECT_EQ(out.Luminance(27, 94), 0);
}

}  // namespace
}  // namespace rendertest
