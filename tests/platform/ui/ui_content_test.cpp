// UI from content: component names, their fields, and errors naming the file and the field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/content_error.h"
#include "platform/ui/ui_content.h"
#include "ui_scene.h"

namespace uitest {
namespace {

using content::ContentError;

// Lists a single scene, so LoadSceneNow(0) loads scenes/hud.json; each test writes its own scene
// under that path.
constexpr const char* kBuildSettings = R"({"scenes": ["scenes/hud.json"], "fixedDeltaTime": 0.02})";

// Writes a scene to temporary assets, loads it through the engine, then checks the built
// components against the JSON. The values mostly differ from one another, so a field read into the
// wrong member shows up.
TEST(UiContentTest, ASceneFileBuildsCanvasesAndWidgetsWithTheirFields) {
  testsupport::TempAssets assets;
  assets.Write("build_settings.json", kBuildSettings);
  assets.Write("scenes/hud.json", R"({"objects": [
    {"id": "canvas", "components": [
      {"type": "RectTransform"},
      {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 1, "sortingOrder": 3,
       "raycasterEnabled": false}]},
    {"id": "panel", "parent": "canvas", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "pivot": [0.5, 0],
       "anchoredPosition": [0, 40], "sizeDelta": [-20, 0]},
      {"type": "CanvasGroup", "alpha": 0.5, "interactable": false, "blocksRaycasts": false}]},
    {"id": "label", "parent": "panel", "components": [
      {"type": "Text", "text": "<color=red>Hi</color>", "fontSize": 32, "alignment": 4, "color": [0, 0, 1],
       "raycastTarget": false, "richText": true}]},
    {"id": "bar", "parent": "panel", "components": [
      {"type": "Image", "sprite": "ui/bar", "color": [1, 1, 1, 0.25], "fillAmount": 2, "fillMethod": 2,
       "fillOrigin": 1},
      {"type": "Slider", "minValue": 0, "maxValue": 200, "value": 50, "wholeNumbers": true,
       "fillImage": {"ref": "bar/Image"}},
      {"type": "Button", "interactable": false}]}
  ]})");
  Engine engine({assets.Root(), 1});
  // Has to come before the load: the scene names its components by type string, and the registry
  // is where those names are looked up.
  RegisterUiContent(engine.Registry());
  for (const char* name : {"Canvas", "RectTransform", "Text", "Image", "Slider", "Button", "CanvasGroup"})
    EXPECT_TRUE(engine.Registry().HasComponent(name)) << name;
  engine.Extension<UiRoot>().SetScreenSize({540, 960});
  engine.LoadSceneNow(0);

  std::vector<SceneObject*> objects = engine.AllObjects();
  // The checks below index objects in the order the file lists them: canvas, panel, label, bar.
  // The assert stops the test before an index could run past the end.
  ASSERT_EQ(objects.size(), 4u);
  auto* canvas = objects[0]->GetComponent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->referenceResolution, (Vec2{1080, 1920}));
  EXPECT_EQ(canvas->matchWidthOrHeight, 1);
  EXPECT_EQ(canvas->sortingOrder, 3);
  EXPECT_FALSE(canvas->raycasterEnabled);
  // With match 1 only the height counts: 960 / 1920 = 0.5. The width would give the same, 540 /
  // 1080.
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);

  auto* panel = objects[1]->GetComponent<RectTransform>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->anchorMax, (Vec2{1, 0.5f}));
  EXPECT_EQ(panel->pivot, (Vec2{0.5f, 0}));
  // The canvas is 1080 x 1920 units, so the anchors span 1080 x 960. The sizeDelta of -20 narrows
  // that to 1060, and the centred pivot splits the loss into 10 on each side; the position then
  // lifts the rect by 40.
  EXPECT_EQ(panel->CanvasRect(), (Rect{{10, 40}, {1060, 960}}));
  auto* group = objects[1]->GetComponent<CanvasGroup>();
  EXPECT_EQ(group->alpha, 0.5f);
  EXPECT_FALSE(group->interactable);
  EXPECT_FALSE(group->blocksRaycasts);

  auto* label = objects[2]->GetComponent<Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->fontSize, 32);
  EXPECT_EQ(label->alignment, TextAlignment::MiddleCenter);
  // The file gives three numbers; the alpha left out becomes 1.
  EXPECT_EQ(label->color, (Color{0, 0, 1, 1}));
  EXPECT_FALSE(label->raycastTarget);
  // The tags are parsed away and leave one run holding only the visible text.
  ASSERT_EQ(label->Runs().size(), 1u);
  EXPECT_EQ(label->Runs()[0].text, "Hi");

  auto* bar = objects[3]->GetComponent<Image>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->sprite, "ui/bar");
  EXPECT_EQ(bar->color.a, 0.25f);
  EXPECT_EQ(bar->fillMethod, FillMethod::Radial360);
  EXPECT_EQ(bar->fillOrigin, 1);
  // The bar's own alpha times that of the CanvasGroup on its parent panel.
  EXPECT_FLOAT_EQ(bar->EffectiveColor().a, 0.25f * 0.5f);
  auto* slider = objects[3]->GetComponent<Slider>();
  EXPECT_EQ(slider->fillImage.Get(), bar);
  // (50 - 0) / (200 - 0) = 0.25. The same number must reach the image below, replacing the
  // fillAmount of 2 in the file.
  EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.25f);
  EXPECT_FLOAT_EQ(bar->FillAmount(), 0.25f);  // the slider set it once enabled
  EXPECT_FALSE(objects[3]->GetComponent<Button>()->interactable);
}

TEST(UiContentTest, ACanvasAuthoredDisabledTakesNoTouches) {
  testsupport::TempAssets assets;
  assets.Write("build_settings.json", kBuildSettings);
  assets.Write("scenes/hud.json", R"({"objects": [
    {"id": "canvas", "components": [{"type": "Canvas", "enabled": false}]},
    {"id": "image", "parent": "canvas", "components": [{"type": "Image"}]}]})");
  Engine engine({assets.Root(), 1});
  RegisterUiContent(engine.Registry());
  engine.LoadSceneNow(0);
  auto& root = engine.Extension<UiRoot>();
  EXPECT_EQ(root.Raycast({10, 10}), nullptr);
  // Enabling the canvas is the only change between the two raycasts, so the earlier null came from
  // the disabled canvas and not from a missing image or a point outside it.
  engine.AllObjects()[0]->GetComponent<Canvas>()->SetEnabled(true);
  EXPECT_NE(root.Raycast({10, 10}), nullptr);
}

// Each case holds one component with one bad field, and the load must throw a ContentError
// pointing at it. A wrong element type is reported down to the index, as in anchoredPosition/0,
// while a wrong length or an out-of-range number names the whole field. A slider whose range is
// reversed is reported at maxValue.
TEST(UiContentTest, BadFieldsNameTheFileAndTheField) {
  struct Case {
    std::string component;
    std::string path;
  };
  // The scene has one object with one component, so every expected path shares this prefix.
  const std::string at = "/objects/0/components/0/";
  std::vector<Case> cases{
      {R"({"type": "RectTransform", "anchorMin": [0.5]})", at + "anchorMin"},
      {R"({"type": "RectTransform", "pivot": [0, 1, 2]})", at + "pivot"},
      {R"({"type": "RectTransform", "sizeDelta": "wide"})", at + "sizeDelta"},
      {R"({"type": "RectTransform", "anchoredPosition": ["a", 1]})", at + "anchoredPosition/0"},
      {R"({"type": "Canvas", "matchWidthOrHeight": 2})", at + "matchWidthOrHeight"},
      {R"({"type": "Canvas", "referenceResolution": [0, 960]})", at + "referenceResolution"},
      {R"({"type": "Image", "color": [1, 0, 0, 2]})", at + "color"},
      {R"({"type": "Image", "color": [1, 0]})", at + "color"},
      {R"({"type": "Image", "fillMethod": 3})", at + "fillMethod"},
      {R"({"type": "Text", "fontSize": 0})", at + "fontSize"},
      {R"({"type": "Text", "alignment": 9})", at + "alignment"},
      {R"({"type": "CanvasGroup", "alpha": -0.1})", at + "alpha"},
      {R"({"type": "Slider", "minValue": 5, "maxValue": 1})", at + "maxValue"},
      {R"({"type": "Button", "onClick": []})", at + "onClick"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    testsupport::TempAssets assets;
    assets.Write("build_settings.json", kBuildSettings);
    assets.Write("scenes/hud.json", R"({"objects": [{"id": "thing", "components": [)" + c.component + "]}]}");
    Engine engine({assets.Root(), 1});
    RegisterUiContent(engine.Registry());
    try {
      engine.LoadSceneNow(0);
      // Reached only if the bad field was accepted; without it such a case would pass unnoticed.
      ADD_FAILURE() << "expected a content error";
    } catch (const ContentError& error) {
      // The file is named by its path relative to the asset root, as the build settings list it,
      // not by its place on disk.
      EXPECT_EQ(error.File(), "scenes/hud.json");
      EXPECT_EQ(error.JsonPath(), c.path);
    }
  }
}

}  // namespace
}  // namespace uitest
