// The renderer's content types read from JSON: fields, defaults, references, and errors that
// name the file and the field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/content_error.h"
#include "render_scene.h"

namespace rendertest {
namespace {

// Writes scenes and assets as JSON into a temporary folder, loads them through the engine and
// checks the components that come out. This constant lists a single scene, which is why the tests
// load index 0 after writing scenes/look.json. The good scene is checked for given values,
// defaults and the engine's lists of enabled renderers and lights; the bad ones must throw a
// ContentError with a useful text. The last test builds its renderer in code to check the default
// material.
constexpr const char* kBuildSettings = R"({"scenes": ["scenes/look.json"], "fixedDeltaTime": 0.02})";

TEST(RenderContentTest, ASceneReadsShapesLightsMaterialsAndSettings) {
  RenderScene scene;
  scene.assets.Write("build_settings.json", kBuildSettings);
  // Replaces the flash material that RenderScene wrote on construction. It has to happen before
  // the load, which is when the scene's reference is resolved.
  scene.assets.Write("materials/flash.json",
                     R"({"type": "Material", "tint": [0.5, 1, 1], "emissive": [0.1, 0, 0], "lit": false,
                         "highlight": 0.4, "highlightColor": [1, 1, 0], "hitFlash": 0.6, "flashColor": [1, 0.5, 0]})");
  scene.assets.Write("scenes/look.json", R"({"objects": [
    {"id": "settings", "components": [
      {"type": "RenderSettings", "ambientColor": [0.01, 0.02, 0.03], "blobShadowStrength": 0.4,
       "font": {"asset": "fonts/ui.json"}}]},
    {"id": "rock", "components": [
      {"type": "MeshRenderer", "mesh": "rock", "variant": 2, "size": [2, 1, 3], "center": [0, 0.5, 0],
       "color": [0.5, 0.4, 0.3], "material": {"asset": "materials/flash.json"}, "castsBlobShadow": true},
      {"type": "Light", "color": [1, 0.5, 0.2], "intensity": 2, "range": 7}]},
    {"id": "plain", "components": [{"type": "MeshRenderer"}]}
  ]})");
  scene.engine->LoadSceneNow(0);

  std::vector<SceneObject*> objects = scene.engine->AllObjects();
  // The checks below pick objects by index in the order of the file: settings, rock, plain. An
  // assert stops the test here if one is absent, before the indexing.
  ASSERT_EQ(objects.size(), 3u);
  RenderSettings* settings = RenderSettings::Active(*scene.engine);
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->ambientColor, (Vec3{0.01f, 0.02f, 0.03f}));
  EXPECT_FLOAT_EQ(settings->blobShadowStrength, 0.4f);
  ASSERT_NE(settings->font.Get(), nullptr);
  EXPECT_FALSE(settings->font->Bytes().empty());

  auto* rock = objects[1]->GetComponent<MeshRenderer>();
  ASSERT_NE(rock, nullptr);
  EXPECT_EQ(rock->mesh, MeshKind::Rock);
  EXPECT_EQ(rock->variant, 2);
  EXPECT_EQ(rock->size, (Vec3{2, 1, 3}));
  EXPECT_EQ(rock->center, (Vec3{0, 0.5f, 0}));
  EXPECT_EQ(rock->color, (Vec3{0.5f, 0.4f, 0.3f}));
  EXPECT_TRUE(rock->castsBlobShadow);
  Material* material = rock->material.Get();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(rock->defaultMaterial.Get(), material) << "the authored material is kept as the default";
  EXPECT_EQ(material->tint, (Vec3{0.5f, 1, 1}));
  EXPECT_EQ(material->emissive, (Vec3{0.1f, 0, 0}));
  EXPECT_FALSE(material->lit);
  EXPECT_FLOAT_EQ(material->highlight, 0.4f);
  EXPECT_EQ(material->highlightColor, (Vec3{1, 1, 0}));
  EXPECT_FLOAT_EQ(material->hitFlash, 0.6f);
  EXPECT_EQ(material->flashColor, (Vec3{1, 0.5f, 0}));

  auto* light = objects[1]->GetComponent<Light>();
  ASSERT_NE(light, nullptr);
  EXPECT_FLOAT_EQ(light->range, 7);
  EXPECT_EQ(scene.engine->Extension<LightList>().enabled, std::vector<Light*>{light});

  // This renderer gives nothing but its type, so what is read here are the defaults: a box of size
  // one with no material and no blob shadow.
  auto* plain = objects[2]->GetComponent<MeshRenderer>();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->mesh, MeshKind::Box);
  EXPECT_EQ(plain->size, Vec3::One());
  EXPECT_EQ(plain->material.Get(), nullptr);
  EXPECT_FALSE(plain->castsBlobShadow);
  EXPECT_EQ(scene.engine->Extension<MeshRendererList>().enabled.size(), 2u);

  // Switching an object off takes its renderer and light out of the frame.
  objects[1]->SetActive(false);
  EXPECT_EQ(scene.engine->Extension<MeshRendererList>().enabled, std::vector<MeshRenderer*>{plain});
  EXPECT_TRUE(scene.engine->Extension<LightList>().enabled.empty());
}

TEST(RenderContentTest, BadFieldsFailNamingTheFileAndTheField) {
  // The component text is pasted between the brackets of the components array, so one case may
  // hold two components separated by a comma, as the hit flash case does. The field is a piece of
  // text the error must contain: a path such as /mesh for a bad value in the scene, or a bare name
  // such as hitFlash for one inside a referenced asset.
  struct Case {
    const char* name;
    std::string component;
    const char* field;
  };
  std::vector<Case> cases{
      {"unknown mesh", R"({"type": "MeshRenderer", "mesh": "teapot"})", "/mesh"},
      {"rock variant out of range", R"({"type": "MeshRenderer", "variant": 9})", "/variant"},
      {"negative size", R"({"type": "MeshRenderer", "size": [1, -1, 1]})", "/size"},
      {"material that is not one", R"({"type": "MeshRenderer", "material": {"asset": "fonts/ui.json"}})", "/material"},
      {"shadow strength above 1", R"({"type": "RenderSettings", "blobShadowStrength": 2})", "/blobShadowStrength"},
      {"font missing its file", R"({"type": "RenderSettings", "font": {"asset": "fonts/missing.json"}})", "file"},
      {"font file that is no font", R"({"type": "RenderSettings", "font": {"asset": "fonts/not_a_font.json"}})", "file"},
      {"hit flash above 1", R"({"type": "RenderSettings", "font": null}, {"type": "MeshRenderer", "material": {"asset": "materials/bad.json"}})", "hitFlash"},
      {"unknown field", R"({"type": "MeshRenderer", "colour": [1, 1, 1]})", "colour"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own engine and folder, so a load that failed halfway cannot affect the
    // next case.
    RenderScene scene;
    scene.assets.Write("build_settings.json", kBuildSettings);
    scene.assets.Write("fonts/missing.json", R"({"type": "Font", "file": "/nonexistent/font.ttf"})");
    // Points the font at a file that exists but holds JSON, so the load gets past finding the file
    // and fails on its contents. The missing font covers the other failure.
    scene.assets.Write("fonts/not_a_font.json", R"({"type": "Font", "file": ")" + scene.assets.Root().string() +
                                                    R"(/build_settings.json"})");
    scene.assets.Write("materials/bad.json", R"({"type": "Material", "hitFlash": 3})");
    scene.assets.Write("scenes/look.json", R"({"objects": [{"id": "x", "components": [)" + c.component + "]}]}");
    try {
      scene.engine->LoadSceneNow(0);
      // A load that succeeds is the failure here. Only ContentError is caught, so an exception of
      // another type also fails the test.
      ADD_FAILURE() << "loaded without an error";
    } catch (const content::ContentError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find(c.field), std::string::npos) << what;
      EXPECT_NE(what.find(".json"), std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace rendertest

namespace rendertest {
namespace {

TEST(MeshRendererTest, TheDefaultMaterialStaysTheAuthoredOneThroughSwapsAndReEnables) {
  RenderScene scene;
  MeshRenderer& plain = scene.MakeShape("plain", MeshKind::Box, {0, 0, 0}, Vec3::One());
  Material& flash = scene.LoadMaterial("flash");
  EXPECT_EQ(plain.defaultMaterial.Get(), nullptr);
  plain.SetMaterial(&flash);
  // Switching the object off and on enables the renderer again while the flash material is in
  // place. The default must stay null, or code that restores the default after a flash would bring
  // the flash back.
  plain.Owner().SetActive(false);
  plain.Owner().SetActive(true);
  EXPECT_EQ(plain.material.Get(), &flash);
  EXPECT_EQ(plain.defaultMaterial.Get(), nullptr) << "a swap while enabled is not the authored look";
}

}  // namespace
}  // namespace rendertest
