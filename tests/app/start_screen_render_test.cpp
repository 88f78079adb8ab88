// The start screen over the first level, rendered offscreen from the real game content at the
// phone's 540 x 960: the camp's lamps and safe zone light it clearly above the near-black ground
// around, the game's name above the "tap to start" label and the label itself read against what
// lies behind them, and a hundred enemies standing in view still cost few draw calls.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/camera/camera.h"
#include "platform/content/asset_database.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/renderer.h"
#include "platform/render/render_check.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_root.h"
#include "support/game_scene.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
using testsupport::Image;

constexpr int kWidth = 540, kHeight = 960;

class StartScreenRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context = std::make_unique<engine::render::OffscreenContext>(kWidth, kHeight);
    if (!context->ok) GTEST_SKIP() << "no offscreen GL context: " << context->error;
    game.engine.Extension<engine::ui::UiRoot>().SetScreenSize({kWidth, kHeight});
    ASSERT_TRUE(game.Run());
    game.Frames(120);  // about 2 s: the level is spawned and the start screen shown
    renderer = std::make_unique<engine::render::Renderer>();
  }

  Image Render() {
    context->MakeCurrent();
    renderer->Render(game.engine, kWidth, kHeight);
    return {kWidth, kHeight, context->ReadPixels()};
  }

  // The label's rect on the rendered frame holds letters that read against what lies behind.
  void ExpectReadable(const engine::ui::Text& text);

  testsupport::GameScene game;
  std::unique_ptr<engine::render::OffscreenContext> context;
  std::unique_ptr<engine::render::Renderer> renderer;
};

TEST_F(StartScreenRenderTest, TheLitCampStandsOutOfTheDarkGround) {
  Image frame = Render();
  testsupport::SaveForInspection(frame, "start_screen");
  engine::camera::Camera* cam = engine::camera::Camera::Main(game.engine);
  ASSERT_NE(cam, nullptr);
  SceneObject* camp = game.ActiveObject("Camp");
  ASSERT_NE(camp, nullptr) << "the level is not spawned";

  Vec3 campCentre = camp->GetTransform().Position();
  Vec3 campOnScreen = cam->WorldToScreenPoint(campCentre, kWidth, kHeight);
  ASSERT_GT(campOnScreen.z, 0) << "the camp is behind the camera";
  ASSERT_TRUE(campOnScreen.x > 20 && campOnScreen.x < kWidth - 20 && campOnScreen.y > 20 && campOnScreen.y < kHeight - 20)
      << "the camp is out of view at " << campOnScreen.x << ", " << campOnScreen.y;
  float lit = frame.PatchMedian(campOnScreen.x, campOnScreen.y, 12);

  // Ground points in view beyond the reach of every light and away from anything standing there.
  std::vector<Vec3> lights, props;
  for (auto* light : game.engine.Extension<engine::render::LightList>().enabled)
    lights.push_back(light->GetTransform().Position());
  for (auto* r : game.engine.Extension<engine::render::MeshRendererList>().enabled)
    if (r->Owner().Name() != "Ground") props.push_back(r->GetTransform().Position());
  const auto& enabledLights = game.engine.Extension<engine::render::LightList>().enabled;
  // The screen's labels are drawn over the ground: what lies under them is no sample of it (screen
  // points and label rects both have y up).
  std::vector<engine::ui::Rect> labels;
  for (SceneObject* o : game.engine.AllObjects())
    if (auto* text = o->GetComponent<engine::ui::Text>(); text && o->ActiveInHierarchy())
      labels.push_back(text->ScreenRect());
  auto underALabel = [&](Vec3 s) {
    for (const engine::ui::Rect& r : labels)
      if (s.x > r.min.x - 4 && s.x < r.Max().x + 4 && s.y > r.min.y - 4 && s.y < r.Max().y + 4)
        return true;
    return false;
  };
  std::vector<float> dark;
  for (float dz = 16; dz <= 44; dz += 2)
    for (float dx = -12; dx <= 12; dx += 3) {
      Vec3 p = campCentre + Vec3{dx, 0, dz};
      bool reached = false;
      for (std::size_t i = 0; i < lights.size(); ++i)
        reached = reached || Distance(p, lights[i]) < enabledLights[i]->range + 1;
      for (Vec3 q : props) reached = reached || Distance(p, q) < 3.5f;
      Vec3 s = cam->WorldToScreenPoint(p, kWidth, kHeight);
      if (reached || s.z <= 0 || s.x < 10 || s.x > kWidth - 10 || s.y < 10 || s.y > kHeight - 10 || underALabel(s))
        continue;
      dark.push_back(frame.PatchMedian(s.x, s.y, 4));
    }
  ASSERT_GE(dark.size(), 3u) << "no unlit ground in view to compare with";
  float darkest = Image::Quantile(dark, 1.0f);  // the brightest of the unlit samples
  EXPECT_LT(darkest, 0.06f) << "the ground outside the lights should be near black";
  EXPECT_GT(lit, 0.15f) << "the camp should be clearly lit";
  EXPECT_GT(lit, 4 * darkest + 0.05f) << "lit " << lit << " against dark " << darkest;
}

TEST_F(StartScreenRenderTest, TheStartLabelIsReadable) {
  SceneObject* label = game.ActiveObject("TapToStartLabel");
  ASSERT_NE(label, nullptr) << "the start screen is not shown";
  auto* text = label->GetComponent<engine::ui::Text>();
  ASSERT_NE(text, nullptr);
  ExpectReadable(*text);
}

TEST_F(StartScreenRenderTest, TheGamesNameStandsReadableAboveTheTapLabel) {
  SceneObject* title = game.ActiveObject("TitleLabel");
  SceneObject* tap = game.ActiveObject("TapToStartLabel");
  ASSERT_NE(title, nullptr) << "the start screen shows no title";
  ASSERT_NE(tap, nullptr) << "the start screen is not shown";
  auto* text = title->GetComponent<engine::ui::Text>();
  auto* tapText = tap->GetComponent<engine::ui::Text>();
  ASSERT_NE(text, nullptr);
  ASSERT_NE(tapText, nullptr);
  EXPECT_EQ(text->text, "Murkhold");
  // Screen rects have y up: the title's bottom edge clears the tap label's top.
  EXPECT_GT(text->ScreenRect().min.y, tapText->ScreenRect().Max().y);
  ExpectReadable(*text);
}

void StartScreenRenderTest::ExpectReadable(const engine::ui::Text& text) {
  Image frame = Render();
  engine::ui::Rect r = text.ScreenRect();
  // The rect in image rows (top-down).
  int x0 = static_cast<int>(r.min.x), x1 = static_cast<int>(r.Max().x) - 1;
  int y0 = kHeight - static_cast<int>(r.Max().y), y1 = kHeight - 1 - static_cast<int>(r.min.y);
  std::vector<float> lum = frame.Luminances(x0, y0, x1, y1);
  ASSERT_FALSE(lum.empty());
  float background = Image::Quantile(lum, 0.5f), ink = Image::Quantile(lum, 0.98f);
  std::size_t inkPixels = 0;
  for (float l : lum) inkPixels += std::fabs(l - background) > 0.35f ? 1 : 0;
  double inkShare = static_cast<double>(inkPixels) / static_cast<double>(lum.size());
  // 4.5:1 is the usual bar for readable body text.
  EXPECT_GE(testsupport::ContrastRatio(ink, background), 4.5f) << "ink " << ink << " on " << background;
  EXPECT_GT(inkShare, 0.02) << "too few text pixels: nothing readable is drawn";
  EXPECT_LT(inkShare, 0.5) << "the label floods its rect instead of drawing letters";
  // Letters, not a bar: columns of ink are separated by gaps along the label's middle row band.
  int transitions = 0;
  bool inInk = false;
  int midRow = (y0 + y1) / 2;
  for (int x = x0; x <= x1; ++x) {
    bool any = false;
    for (int y = midRow - 8; y <= midRow + 8; ++y) any = any || std::fabs(frame.Luminance(x, y) - background) > 0.35f;
    if (any != inInk) ++transitions;
    inInk = any;
  }
  EXPECT_GE(transitions, 12) << "expected the separate strokes of several letters";
}

TEST_F(StartScreenRenderTest, AHundredEnemiesInViewStayUnderSixtyDrawCalls) {
  SceneObject* camp = game.ActiveObject("Camp");
  ASSERT_NE(camp, nullptr);
  auto& enemy = game.engine.Assets().Load<engine::content::Template>("templates/enemy.json");
  engine::camera::Camera* cam = engine::camera::Camera::Main(game.engine);
  ASSERT_NE(cam, nullptr);
  // Standing on ground points around the camp that the camera sees, well inside the frame.
  Vec3 centre = camp->GetTransform().Position();
  int placed = 0;
  for (float dz = -12; dz <= 12 && placed < 100; dz += 0.9f)
    for (float dx = -8; dx <= 8 && placed < 100; dx += 0.9f) {
      Vec3 p = centre + Vec3{dx, 0, dz};
      Vec3 s = cam->WorldToScreenPoint(p, kWidth, kHeight), head = cam->WorldToScreenPoint(p + Vec3{0, 2, 0}, kWidth, kHeight);
      bool inside = s.z > 0 && s.x > 40 && s.x < kWidth - 40 && s.y > 40 && head.y < kHeight - 40;
      if (!inside) continue;
      for (SceneObject* o : game.engine.Instantiate(enemy)) o->GetTransform().SetPosition(p);
      ++placed;
    }
  ASSERT_EQ(placed, 100) << "not enough of the camp in view";
  Render();
  engine::render::FrameStats stats = renderer->LastFrame();
  EXPECT_LT(stats.drawCalls, 60);
  EXPECT_GE(stats.instances, 4 * placed) << "every enemy's body, head and eyes are drawn";
  EXPECT_GE(stats.shadows, placed);
}

}  // namespace
