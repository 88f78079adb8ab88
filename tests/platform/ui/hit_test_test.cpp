// Hit testing and draw order: the top-most graphic under a point, across siblings, children and canvases, and
// the switches that take graphics, groups and canvases out of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_scene.h"

namespace uitest {
namespace {

// Screen and canvas units are the same at 540 x 960.
TEST(HitTestTest, LaterSiblingsAndChildrenAreOnTop) {
  UiScene ui;
  SceneObject& canvas = ui.MakeCanvas("canvas").Owner();
  ui.ImageAt("back", canvas, {{0, 0}, {300, 300}});
  SceneObject& front = ui.ImageAt("front", canvas, {{100, 100}, {300, 300}}).Owner();
  ui.ImageAt("child", front, {{10, 10}, {50, 50}});  // at (110, 110) .. (160, 160)

  EXPECT_EQ(ui.HitName({50, 50}), "back");
  EXPECT_EQ(ui.HitName({200, 200}), "front");
  EXPECT_EQ(ui.HitName({120, 120}), "child");
  EXPECT_EQ(ui.HitName({500, 900}), "");

  // The sibling order is the draw order: moving "front" first puts "back" over it.
  front.GetTransform().SetSiblingIndex(0);
  EXPECT_EQ(ui.HitName({200, 200}), "back");
  // The child still lies over its own parent, but not over the later sibling.
  EXPECT_EQ(ui.HitName({120, 120}), "back");
  EXPECT_EQ(ui.HitName({350, 350}), "front");
}

TEST(HitTestTest, OnlyActiveEnabledRaycastTargetsAreHit) {
  UiScene ui;
  SceneObject& canvas = ui.MakeCanvas("canvas").Owner();
  ui.ImageAt("back", canvas, {{0, 0}, {200, 200}});
  Image& top = ui.ImageAt("top", canvas, {{0, 0}, {200, 200}});
  ASSERT_EQ(ui.HitName({50, 50}), "top");

  top.raycastTarget = false;
  EXPECT_EQ(ui.HitName({50, 50}), "back");
  top.raycastTarget = true;
  top.SetEnabled(false);
  EXPECT_EQ(ui.HitName({50, 50}), "back");
  top.SetEnabled(true);
  top.Owner().SetActive(false);
  EXPECT_EQ(ui.HitName({50, 50}), "back");
  top.Owner().SetActive(true);
  EXPECT_EQ(ui.HitName({50, 50}), "top");

  // A text label is a graphic too, with its own raycast switch.
  Text& label = ui.Element("label", canvas, {{0, 0}, {100, 100}}).AddComponent<Text>();
  EXPECT_EQ(ui.HitName({50, 50}), "label");
  label.raycastTarget = false;
  EXPECT_EQ(ui.HitName({50, 50}), "top");
}

TEST(HitTestTest, CanvasesAreHitBySortingOrder) {
  UiScene ui;
  Canvas& hud = ui.MakeCanvas("hud", 0);
  Canvas& popup = ui.MakeCanvas("popup", 5);
  ui.ImageAt("popupImage", popup.Owner(), {{0, 0}, {100, 100}});
  ui.ImageAt("hudImage", hud.Owner(), {{0, 0}, {540, 960}});

  EXPECT_EQ(ui.HitName({50, 50}), "popupImage");
  EXPECT_EQ(ui.HitName({300, 300}), "hudImage");  // falls through where the popup has nothing
  popup.sortingOrder = -1;
  EXPECT_EQ(ui.HitName({50, 50}), "hudImage");
  // Equal orders: the canvas enabled later is on top.
  popup.sortingOrder = 0;
  EXPECT_EQ(ui.HitName({50, 50}), "popupImage");
  popup.SetEnabled(false);
  popup.SetEnabled(true);
  hud.SetEnabled(false);
  hud.SetEnabled(true);
  EXPECT_EQ(ui.HitName({50, 50}), "hudImage");
}

TEST(HitTestTest, ADisabledCanvasOrRaycasterTakesNoTouch) {
  UiScene ui;
  Canvas& canvas = ui.MakeCanvas("canvas");
  int downs = 0, clicks = 0;
  ui.ButtonAt("button", canvas.Owner(), {{0, 0}, {100, 100}}, downs, clicks);
  ASSERT_EQ(ui.HitName({50, 50}), "button");

  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "canvas disabled" : "raycaster off");
    if (pass == 0) canvas.SetEnabled(false);
    else canvas.raycasterEnabled = false;
    EXPECT_EQ(ui.HitName({50, 50}), "");
    EXPECT_FALSE(ui.Root().PointerDown({50, 50}));
    EXPECT_FALSE(ui.Root().PointerUp({50, 50}));
    EXPECT_EQ(downs, 0);
    EXPECT_EQ(clicks, 0);
    canvas.SetEnabled(true);
    canvas.raycasterEnabled = true;
    EXPECT_EQ(ui.HitName({50, 50}), "button");
  }
  // An inactive canvas object is gone from the UI as well.
  canvas.Owner().SetActive(false);
  EXPECT_EQ(ui.HitName({50, 50}), "");
  EXPECT_TRUE(ui.Root().Canvases().empty());
  canvas.Owner().SetActive(true);
  ASSERT_EQ(ui.Root().Canvases().size(), 1u);
  ui.engine->DestroyImmediate(canvas.Owner());
  EXPECT_TRUE(ui.Root().Canvases().empty());
  EXPECT_EQ(ui.HitName({50, 50}), "");
}

TEST(HitTestTest, ANestedCanvasSwitchesOffItsOwnSubtreeOnly) {
  UiScene ui({1080, 1920});
  Canvas& root = ui.MakeCanvas("root", 0);
  ui.ImageAt("backdrop", root.Owner(), {{0, 0}, {540, 960}});
  SceneObject& panel = ui.Element("panel", root.Owner(), {{100, 100}, {200, 200}});
  Canvas& nested = panel.AddComponent<Canvas>();
  nested.sortingOrder = 99;  // takes the root's order; it does not lift the panel out
  ui.ImageAt("inPanel", panel, {{0, 0}, {50, 50}});

  EXPECT_FLOAT_EQ(nested.ScaleFactor(), 2.0f);
  EXPECT_EQ(nested.CanvasRect(), (Rect{{100, 100}, {200, 200}}));
  EXPECT_EQ(ui.HitName({220, 220}), "inPanel");  // (110, 110) in units
  nested.raycasterEnabled = false;
  EXPECT_EQ(ui.HitName({220, 220}), "backdrop");
  nested.raycasterEnabled = true;
  root.raycasterEnabled = false;
  EXPECT_EQ(ui.HitName({220, 220}), "");
}

std::vector<std::string> DrawNames(UiScene& ui) {
  std::vector<Graphic*> list;
  ui.Root().CollectDrawList(list);
  std::vector<std::string> names;
  for (Graphic* g : list) names.push_back(g->Owner().Name());
  return names;
}

TEST(DrawListTest, DrawsBackToFrontInTheOrderTouchesAreHitInReverse) {
  UiScene ui;
  Canvas& popup = ui.MakeCanvas("popup", 2);
  Canvas& hud = ui.MakeCanvas("hud", 0);
  Canvas& late = ui.MakeCanvas("late", 0);  // same order as hud, enabled later: drawn after it
  const Rect all{{0, 0}, {540, 960}};
  ui.ImageAt("popupImage", popup.Owner(), all);
  SceneObject& a = ui.ImageAt("a", hud.Owner(), all).Owner();
  ui.ImageAt("a1", a, all);
  ui.ImageAt("b", hud.Owner(), all);
  ui.ImageAt("lateImage", late.Owner(), all);
  ui.ImageAt("hidden", a, all).SetEnabled(false);
  ui.ImageAt("noTarget", popup.Owner(), all).raycastTarget = false;  // drawn, never hit

  using Names = std::vector<std::string>;
  EXPECT_EQ(DrawNames(ui), (Names{"a", "a1", "b", "lateImage", "popupImage", "noTarget"}));
  EXPECT_EQ(ui.HitName({10, 10}), "popupImage");

  // Take the top of the list away step by step: what is hit is always the last target drawn.
  popup.SetEnabled(false);
  EXPECT_EQ(DrawNames(ui), (Names{"a", "a1", "b", "lateImage"}));
  EXPECT_EQ(ui.HitName({10, 10}), "lateImage");
  late.Owner().SetActive(false);
  EXPECT_EQ(ui.HitName({10, 10}), "b");
  a.GetTransform().SetSiblingIndex(1);
  EXPECT_EQ(DrawNames(ui), (Names{"b", "a", "a1"}));
  EXPECT_EQ(ui.HitName({10, 10}), "a1");
  // The raycaster switch stops touches only.
  hud.raycasterEnabled = false;
  EXPECT_EQ(DrawNames(ui).size(), 3u);
  EXPECT_EQ(ui.HitName({10, 10}), "");
}

TEST(CanvasGroupTest, AlphaMultipliesDownTheHierarchy) {
  UiScene ui;
  SceneObject& canvas = ui.MakeCanvas("canvas").Owner();
  SceneObject& panel = ui.Element("panel", canvas, {{0, 0}, {300, 300}});
  auto& outer = panel.AddComponent<CanvasGroup>();
  outer.alpha = 0.5f;
  Image& icon = ui.ImageAt("icon", panel, {{0, 0}, {10, 10}});
  auto& inner = icon.Owner().AddComponent<CanvasGroup>();
  inner.alpha = 0.4f;
  icon.color = {1, 0.5f, 0.25f, 0.8f};

  EXPECT_FLOAT_EQ(GroupAlpha(icon.Owner()), 0.5f * 0.4f);
  Color drawn = icon.EffectiveColor();
  EXPECT_FLOAT_EQ(drawn.a, 0.8f * 0.5f * 0.4f);
  EXPECT_EQ(drawn.WithAlpha(1), icon.color.WithAlpha(1));
  outer.SetEnabled(false);  // a disabled group has no say
  EXPECT_FLOAT_EQ(icon.EffectiveColor().a, 0.8f * 0.4f);
  EXPECT_FLOAT_EQ(GroupAlpha(panel), 1.0f);
}

TEST(CanvasGroupTest, AGroupThatDoesNotBlockRaycastsLetsTouchesThrough) {
  UiScene ui;
  SceneObject& canvas = ui.MakeCanvas("canvas").Owner();
  ui.ImageAt("back", canvas, {{0, 0}, {100, 100}});
  SceneObject& overlay = ui.ImageAt("overlay", canvas, {{0, 0}, {300, 300}}).Owner();
  ui.ImageAt("overlayChild", overlay, {{0, 0}, {50, 50}});
  auto& group = overlay.AddComponent<CanvasGroup>();
  ASSERT_EQ(ui.HitName({20, 20}), "overlayChild");

  group.blocksRaycasts = false;
  EXPECT_EQ(ui.HitName({20, 20}), "back");
  EXPECT_EQ(ui.HitName({200, 200}), "");
  EXPECT_FALSE(ui.Root().PointerDown({200, 200}));  // nothing under it: the game gets the touch
  EXPECT_TRUE(ui.Root().PointerDown({20, 20}));
  group.SetEnabled(false);
  EXPECT_EQ(ui.HitName({200, 200}), "overlay");
}

}  // namespace
}  // namespace uitest
