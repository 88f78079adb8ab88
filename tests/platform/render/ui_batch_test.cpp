// The UI turned into one list of triangles: images and their fills, sliders through their fill
// image, canvas-group opacity, text runs, and the draw order of UiRoot.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/ui_batch.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "render_scene.h"

namespace rendertest {
namespace {

// Builds small canvases and checks the vertex list that comes out of them. The fixture holds one
// scene, canvas, font atlas and batch; a test adds images, texts or sliders, builds, and reads the
// vertices back, three per triangle and six per quad. The free helpers reduce such a list to its
// total area or its bounding box, so a test can state how much is covered and where without
// knowing how a shape was cut into triangles.
float Area(const std::vector<UiVertex>& v) {
  double area = 0;
  // Each step takes three vertices as one triangle and adds half the absolute cross product of two
  // of its edges, so the winding does not matter; triangles that overlap are counted twice.
  for (std::size_t i = 0; i + 2 < v.size(); i += 3)
    area += std::fabs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) - (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) / 2;
  return static_cast<float>(area);
}

// Starts inside out, so the first vertex replaces both ends; the box of an empty list keeps these
// extremes.
struct Box {
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
};
Box BoxOf(const std::vector<UiVertex>& v) {
  Box b;
  for (const UiVertex& p : v) {
    b.minX = std::min(b.minX, p.x);
    b.minY = std::min(b.minY, p.y);
    b.maxX = std::max(b.maxX, p.x);
    b.maxY = std::max(b.maxY, p.y);
  }
  return b;
}

class UiBatchTest : public ::testing::Test {
 protected:
  const std::vector<UiVertex>& Build(float outputScale = 1) {
    batch.Build(*scene.engine, atlas, outputScale);
    return batch.Vertices();
  }
  ui::Image& ImageAt(ui::Rect rect, SceneObject* parent = nullptr) {
    return scene.Element("image", parent ? *parent : canvas, rect).AddComponent<ui::Image>();
  }

  RenderScene scene;
  // Members are set up from top to bottom: the canvas and the atlas both take from scene, so scene
  // has to stay declared before them.
  SceneObject& canvas = scene.MakeCanvas();
  GlyphAtlas atlas{&scene.LoadFont()};
  UiBatch batch;
};

TEST_F(UiBatchTest, APlainImageIsOneQuadInItsColour) {
  ui::Image& image = ImageAt({{10, 20}, {100, 50}});
  image.color = {1, 0.5f, 0, 0.5f};
  const auto& v = Build();
  ASSERT_EQ(v.size(), 6u);
  Box b = BoxOf(v);
  EXPECT_FLOAT_EQ(b.minX, 10);
  EXPECT_FLOAT_EQ(b.minY, 20);
  EXPECT_FLOAT_EQ(b.maxX, 110);
  EXPECT_FLOAT_EQ(b.maxY, 70);
  EXPECT_FLOAT_EQ(Area(v), 5000);
  // Half of 255 is 127.5, which is expected rounded up to 128. A plain quad samples the atlas's
  // white texel, so its colour comes through unchanged.
  for (const UiVertex& p : v) {
    EXPECT_EQ(p.r, 255);
    EXPECT_EQ(p.g, 128);
    EXPECT_EQ(p.b, 0);
    EXPECT_EQ(p.a, 128);
    EXPECT_FLOAT_EQ(p.u, atlas.WhiteUv().x);
    EXPECT_FLOAT_EQ(p.v, atlas.WhiteUv().y);
  }
}

TEST_F(UiBatchTest, FillsDrawOnlyTheFilledPart) {
  struct Case {
    const char* name;
    ui::FillMethod method;
    int origin;
    float amount;
    float area;  // of the 100 x 100 rect (radial fills sweep angles, so only multiples of 45 degrees are exact eighths)
  };
  std::vector<Case> cases{
      {"horizontal from the left", ui::FillMethod::Horizontal, 0, 0.3f, 3000},
      {"vertical from the top", ui::FillMethod::Vertical, 1, 0.5f, 5000},
      {"radial quarter", ui::FillMethod::Radial360, 2, 0.25f, 2500},
      {"radial seven eighths", ui::FillMethod::Radial360, 0, 0.875f, 8750},
      {"empty", ui::FillMethod::Horizontal, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A scene per case keeps the bars of earlier cases out of the area; only the fixture's atlas
    // is shared.
    RenderScene local;
    SceneObject& root = local.MakeCanvas();
    auto& image = local.Element("bar", root, {{0, 0}, {100, 100}}).AddComponent<ui::Image>();
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.SetFillAmount(c.amount);
    UiBatch b;
    b.Build(*local.engine, atlas, 1);
    EXPECT_NEAR(Area(b.Vertices()), c.area, c.area * 0.01f + 1);
    if (c.method == ui::FillMethod::Radial360 && c.origin == 2) {
      // A quarter from the top, clockwise: the top-right quadrant.
      Box box = BoxOf(b.Vertices());
      // With y pointing up, the top-right quadrant of the 100 x 100 rect begins at (50, 50).
      EXPECT_NEAR(box.minX, 50, 0.01);
      EXPECT_NEAR(box.minY, 50, 0.01);
    }
  }
}

TEST_F(UiBatchTest, ASliderShowsItsValueThroughItsFillImage) {
  SceneObject& sliderObject = scene.Element("slider", canvas, {{0, 0}, {200, 20}});
  ui::Image& fill = ImageAt({{0, 0}, {200, 20}}, &sliderObject);
  auto& slider = sliderObject.AddComponent<ui::Slider>();
  slider.fillImage = &fill;
  slider.maxValue = 10;
  slider.SetValue(2.5f);
  // 2.5 of 10 is a quarter, so 50 of the 200 units are filled at a height of 20: area 1000.
  EXPECT_NEAR(Area(Build()), 50 * 20, 0.5);
}

TEST_F(UiBatchTest, CanvasGroupsFadeEverythingBelowThem) {
  SceneObject& panel = scene.Element("panel", canvas, {{0, 0}, {540, 960}});
  auto& outer = panel.AddComponent<ui::CanvasGroup>();
  outer.alpha = 0.5f;
  SceneObject& inner = scene.Element("inner", panel, {{0, 0}, {540, 960}});
  inner.AddComponent<ui::CanvasGroup>().alpha = 0.5f;
  ImageAt({{0, 0}, {10, 10}}, &inner);
  auto& label = scene.Element("label", inner, {{0, 100}, {300, 60}}).AddComponent<ui::Text>();
  label.text = "Hi";
  label.fontSize = 30;
  const auto& v = Build();
  ASSERT_GT(v.size(), 6u);
  // The groups multiply: 0.5 * 0.5 * 255 = 63.75, rounded to 64. The size check above makes sure
  // glyphs are among the vertices, since the image alone gives 6.
  for (const UiVertex& p : v) EXPECT_EQ(p.a, 64);
  outer.alpha = 0;
  EXPECT_TRUE(Build().empty()) << "fully transparent graphics add nothing";
}

TEST_F(UiBatchTest, GraphicsComeInDrawOrderAndTextsInTheirRunColours) {
  ui::Image& back = ImageAt({{0, 0}, {540, 960}});
  back.color = ui::Color::Black();
  auto& label = scene.Element("label", canvas, {{0, 400}, {540, 100}}).AddComponent<ui::Text>();
  label.text = "<color=#00ff00>go</color>!";
  label.fontSize = 40;
  ImageAt({{0, 0}, {10, 10}}).color = ui::Color::White();
  const auto& v = Build();
  ASSERT_EQ(batch.GraphicCount(), 3);
  // The back image takes vertices 0 to 5, 'g' 6 to 11, 'o' 12 to 17, '!' 18 to 23 and the small
  // image 24 to 29. The whole text counts as a single graphic.
  ASSERT_EQ(v.size(), 6u + 3 * 6u + 6u);
  EXPECT_EQ(v.front().r, 0);
  EXPECT_EQ(v[6].g, 255);
  EXPECT_EQ(v[6].r, 0);
  EXPECT_EQ(v[18].r, 255) << "the '!' is in the text's own colour";
  EXPECT_EQ(v.back().r, 255);
  // Without a font texts are left out, the rest stays.
  GlyphAtlas noFont(nullptr);
  batch.Build(*scene.engine, noFont, 1);
  EXPECT_EQ(batch.Vertices().size(), 12u);
}

TEST_F(UiBatchTest, BuiltInSpritesUseTheirShapeAndUnknownOnesAPlainRect) {
  ui::Image& dot = ImageAt({{0, 0}, {64, 64}});
  dot.sprite = "circle";
  float uv[4];
  ASSERT_TRUE(atlas.SpriteUv("circle", uv));
  const auto& v = Build();
  ASSERT_EQ(v.size(), 6u);
  // Holds u values instead of positions here; only minX and maxX are used.
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (const UiVertex& p : v) {
    b.minX = std::min(b.minX, p.u);
    b.maxX = std::max(b.maxX, p.u);
  }
  EXPECT_FLOAT_EQ(b.minX, uv[0]);
  EXPECT_FLOAT_EQ(b.maxX, uv[2]);
  dot.sprite = "ui/not_there";
  for (const UiVertex& p : Build()) EXPECT_FLOAT_EQ(p.u, atlas.WhiteUv().x);
}

}  // namespace
}  // namespace rendertest
