// Canvas scaling to the screen, RectTransform rect maths, and screen points to local points.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ui_scene.h"

namespace uitest {
namespace {

void ExpectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST(CanvasTest, ScalesTheReferenceResolutionToTheScreen) {
  struct Case {
    Vec2 screen;
    float match;
    float scale;  // expected, from the ratios of screen to reference
  };
  const float wide = 1920 / 540.f, high = 1080 / 960.f;
  std::vector<Case> cases{
      {{540, 960}, 0, 1},
      {{540, 960}, 1, 1},
      {{1080, 1920}, 0, 2},
      {{1080, 1920}, 0.5f, 2},
      {{1080, 1920}, 1, 2},
      // A landscape screen: width only, height only, and the geometric blend of the two.
      {{1920, 1080}, 0, wide},
      {{1920, 1080}, 1, high},
      {{1920, 1080}, 0.5f, std::sqrt(wide * high)},
      {{1920, 1080}, 0.25f, std::pow(wide, 0.75f) * std::pow(high, 0.25f)},
      // A taller phone than the reference.
      {{1080, 2400}, 0, 1080 / 540.f},
      {{1080, 2400}, 1, 2400 / 960.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    UiScene ui(c.screen);
    Canvas& canvas = ui.MakeCanvas("canvas");
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
    // The canvas covers the screen: its size in units times the scale is the screen.
    Rect rect = canvas.CanvasRect();
    ExpectNear(rect.min, {0, 0});
    ExpectNear(rect.size, c.screen / c.scale);
    ExpectNear(canvas.Owner().GetComponent<RectTransform>()->ScreenRect().size, c.screen);
  }
}

TEST(CanvasTest, FollowsTheScreenSizeTheHostSets) {
  UiScene ui({540, 960});
  Canvas& canvas = ui.MakeCanvas("canvas");
  canvas.referenceResolution = {1080, 1920};
  EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
  ui.Root().SetScreenSize({2160, 3840});
  EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 2.0f);
  EXPECT_EQ(canvas.CanvasRect().size, (Vec2{1080, 1920}));
}

TEST(RectTransformTest, RectsFollowAnchorsPivotPositionAndSizeDelta) {
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect expected;  // in canvas units of a 540 x 960 canvas
  };
  std::vector<Case> cases{
      {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {{220, 455}, {100, 50}}},
      {"centred point moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -40}, {100, 50}, {{250, 415}, {100, 50}}},
      {"bottom-left point", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {{10, 20}, {100, 50}}},
      {"top-right point", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {{430, 890}, {100, 50}}},
      {"top-left pivot at centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50}, {{270, 430}, {100, 50}}},
      {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{0, 0}, {540, 960}}},
      {"stretch inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}, {{20, 30}, {500, 900}}},
      {"stretch inset moved", {0, 0}, {1, 1}, {0.5f, 0.5f}, {5, 5}, {-40, -60}, {{25, 35}, {500, 900}}},
      {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 80}, {{0, 10}, {540, 80}}},
      {"right column", {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {120, -100}, {{420, 50}, {120, 860}}},
      {"half box", {0.25f, 0.5f}, {0.75f, 1}, {0, 0}, {0, 0}, {0, 0}, {{135, 480}, {270, 480}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiScene ui({1080, 1920});  // scale 2: screen rects are the canvas rects doubled
    Canvas& canvas = ui.MakeCanvas("canvas");
    SceneObject& o = ui.engine->CreateObject("element");
    o.GetTransform().SetParent(&canvas.GetTransform(), false);
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.position;
    rt.sizeDelta = c.sizeDelta;
    Rect r = rt.CanvasRect();
    ExpectNear(r.min, c.expected.min);
    ExpectNear(r.size, c.expected.size);
    Rect s = rt.ScreenRect();
    ExpectNear(s.min, c.expected.min * 2);
    ExpectNear(s.size, c.expected.size * 2);
  }
}

TEST(RectTransformTest, ChildrenLayOutInTheirParentsRect) {
  UiScene ui;
  Canvas& canvas = ui.MakeCanvas("canvas");
  SceneObject& panel = ui.Element("panel", canvas.Owner(), {{100, 200}, {300, 400}});
  // A child stretched over the panel with insets, and a grandchild at the child's top-right.
  SceneObject& inner = ui.engine->CreateObject("inner");
  inner.GetTransform().SetParent(&panel.GetTransform(), false);
  auto& innerRt = inner.AddComponent<RectTransform>();
  innerRt.pivot = {0.3f, 0.7f};
  innerRt.SetStretch({10, 20}, {30, 40});
  Rect innerRect = innerRt.CanvasRect();
  ExpectNear(innerRect.min, {110, 220});
  ExpectNear(innerRect.size, {260, 340});

  SceneObject& badge = ui.engine->CreateObject("badge");
  badge.GetTransform().SetParent(&inner.GetTransform(), false);
  auto& badgeRt = badge.AddComponent<RectTransform>();
  badgeRt.pivot = {1, 1};
  badgeRt.SetPointAnchor({1, 1}, {20, 10});
  ExpectNear(badgeRt.CanvasRect().min, {110 + 260 - 20, 220 + 340 - 10});

  // Moving the panel moves everything below it: nothing is cached.
  panel.GetComponent<RectTransform>()->anchoredPosition = {0, 0};
  ExpectNear(innerRt.CanvasRect().min, {10, 20});

  // An object without a RectTransform passes its parent's rect through.
  SceneObject& plain = ui.engine->CreateObject("plain");
  plain.GetTransform().SetParent(&panel.GetTransform(), false);
  EXPECT_EQ(LayoutRect(plain), panel.GetComponent<RectTransform>()->CanvasRect());
  // Outside any canvas there is no rect.
  SceneObject& loose = ui.engine->CreateObject("loose");
  EXPECT_EQ(loose.AddComponent<RectTransform>().CanvasRect(), Rect{});
}

TEST(RectTransformTest, ScreenPointsBecomeLocalPointsAroundThePivot) {
  struct Case {
    Vec2 pivot;
    Vec2 screen;
    Vec2 local;
  };
  // Screen 1080 x 1920: 2 pixels per unit. The rect is 100 x 100 units centred on (270, 480).
  std::vector<Case> cases{
      {{0.5f, 0.5f}, {540, 960}, {0, 0}},
      {{0.5f, 0.5f}, {640, 1060}, {50, 50}},
      {{0.5f, 0.5f}, {0, 0}, {-270, -480}},
      {{0, 0}, {540, 960}, {50, 50}},
      {{1, 0}, {440, 860}, {-100, 0}},
  };
  for (const Case& c : cases) {
    UiScene ui({1080, 1920});
    Canvas& canvas = ui.MakeCanvas("canvas");
    SceneObject& o = ui.engine->CreateObject("target");
    o.GetTransform().SetParent(&canvas.GetTransform(), false);
    auto& rt = o.AddComponent<RectTransform>();
    rt.pivot = c.pivot;
    rt.anchoredPosition = Scale(c.pivot - Vec2{0.5f, 0.5f}, {100, 100});  // keeps the rect centred
    rt.sizeDelta = {100, 100};
    ExpectNear(rt.CanvasRect().min, {220, 430});
    Vec2 local{-1, -1};
    ASSERT_TRUE(ScreenPointToLocalPointInRectangle(rt, c.screen, local));
    ExpectNear(local, c.local);
  }
  UiScene ui;
  auto& loose = ui.engine->CreateObject("loose").AddComponent<RectTransform>();
  Vec2 local{7, 7};
  EXPECT_FALSE(ScreenPointToLocalPointInRectangle(loose, {1, 1}, local));
  EXPECT_EQ(local, (Vec2{7, 7}));
}

}  // namespace
}  // namespace uitest
