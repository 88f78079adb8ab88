// The open upgrade store, rendered offscreen from the real game at the phone's 540 x 960: the
// player walks onto the store's pad with the joystick and stands until the store opens; then every
// row's description, values and price, and the close button's label, read against what lies
// behind them (pixel properties of the frame, not a golden image).
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "defence/player/joystick_pilot.h"
#include "defence/shooting/shooting_config.h"
#include "economy/upgrades/upgrade_store_widgets.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/render_check.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_root.h"
#include "support/game_scene.h"

namespace {

using testsupport::Image;

constexpr int kWidth = 540, kHeight = 960;

class StoreScreenRender : public ::testing::Test {
 protected:
  void SetUp() override {
    context = std::make_unique<engine::render::OffscreenContext>(kWidth, kHeight);
    if (!context->ok) GTEST_SKIP() << "no offscreen GL context: " << context->error;
    game.engine.Extension<engine::ui::UiRoot>().SetScreenSize({kWidth, kHeight});
    testsupport::JoystickPilot pilot(game);
    ASSERT_TRUE(pilot.StartPlaying());
    const engine::SceneObject* store = Find("UpgradeStoreZone");
    ASSERT_NE(store, nullptr);
    engine::Vec3 pad = store->GetTransform().Position();
    pad.y = pilot.Grid().GroundHeight();
    ASSERT_TRUE(pilot.WalkTo(pad)) << "the walk to the store stopped at " << pilot.Position().x << ", "
                                   << pilot.Position().z;
    game.Frames(60);  // standing still: the store opens after its countdown
    renderer = std::make_unique<engine::render::Renderer>();
  }

  engine::SceneObject* Find(const std::string& name) {
    for (engine::SceneObject* o : game.engine.AllObjects())
      if (o->Name() == name && o->ActiveInHierarchy()) return o;
    return nullptr;
  }

  Image Render() {
    context->MakeCurrent();
    renderer->Render(game.engine, kWidth, kHeight);
    return {kWidth, kHeight, context->ReadPixels()};
  }

  // The label's rect on the frame holds separate strokes of ink that stand out from the ground.
  static void ExpectReadable(const Image& frame, const engine::ui::Text& text) {
    SCOPED_TRACE(text.Owner().Name() + " \"" + text.text + "\"");
    ASSERT_FALSE(text.text.empty());
    const engine::ui::Rect r = text.ScreenRect();
    const int x0 = std::max(0, static_cast<int>(r.min.x)), x1 = std::min(kWidth - 1, static_cast<int>(r.Max().x) - 1);
    const int y0 = std::max(0, kHeight - static_cast<int>(r.Max().y));
    const int y1 = std::min(kHeight - 1, kHeight - 1 - static_cast<int>(r.min.y));
    ASSERT_TRUE(x1 > x0 && y1 > y0) << "the label lies off the screen";
    const std::vector<float> lum = frame.Luminances(x0, y0, x1, y1);
    const float background = Image::Quantile(lum, 0.5f), ink = Image::Quantile(lum, 0.995f);
    const float darkest = Image::Quantile(lum, 0.005f);
    // Light letters on a dark ground, or dark on light: whichever end lies farther from the ground.
    const float letters = std::fabs(ink - background) >= std::fabs(darkest - background) ? ink : darkest;
    EXPECT_GE(testsupport::ContrastRatio(letters, background), 4.5f) << "ink " << letters << " on " << background;
    // A pixel is ink when it lies at least half way from the ground to the letters.
    const float half = 0.5f * std::fabs(letters - background);
    std::size_t inkPixels = 0;
    for (float l : lum) inkPixels += std::fabs(l - background) > half ? 1 : 0;
    const double share = static_cast<double>(inkPixels) / static_cast<double>(lum.size());
    EXPECT_GT(share, 0.004) << "too few text pixels: nothing readable is drawn";
    EXPECT_LT(share, 0.5) << "the label floods its rect instead of drawing letters";
    // Letters, not a bar: ink columns separated by gaps along the rect's middle band.
    int transitions = 0;
    bool inInk = false;
    const int middle = (y0 + y1) / 2, band = std::max(2, (y1 - y0) / 4);
    for (int x = x0; x <= x1; ++x) {
      bool any = false;
      for (int y = std::max(y0, middle - band); y <= std::min(y1, middle + band); ++y)
        any = any || std::fabs(frame.Luminance(x, y) - background) > half;
      if (any != inInk) ++transitions;
      inInk = any;
    }
    int glyphs = 0;
    for (char c : text.text) glyphs += std::isspace(static_cast<unsigned char>(c)) ? 0 : 1;
    EXPECT_GE(transitions, 2 * std::min(glyphs, 6)) << "expected the separate strokes of its letters";
  }

  testsupport::GameScene game;
  std::unique_ptr<engine::render::OffscreenContext> context;
  std::unique_ptr<engine::render::Renderer> renderer;
};

TEST_F(StoreScreenRender, EveryButtonOfTheOpenStoreReadsAtPhoneSize) {
  ASSERT_NE(Find("UpgradeStoreScreen"), nullptr) << "the store did not open";
  const Image frame = Render();
  testsupport::SaveForInspection(frame, "upgrade_store");
  const std::vector<int> ids = {0, 7, 8, 9, 10, 11, 12};
  for (int id : ids) {
    const std::string n = std::to_string(id);
    for (const std::string& label : {"UpgradeDescription" + n, "UpgradeFrom" + n, "UpgradeTo" + n, "UpgradePrice" + n}) {
      engine::SceneObject* object = Find(label);
      ASSERT_NE(object, nullptr) << label << " is not shown";
      ExpectReadable(frame, *object->GetComponent<engine::ui::Text>());
    }
  }
  engine::SceneObject* close = Find("CloseStoreLabel");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->GetComponent<engine::ui::Text>()->text, "Close");
  ExpectReadable(frame, *close->GetComponent<engine::ui::Text>());
  // The weapon's row starts from the player's own damage, as its crossbow deals it.
  const float damage = game.engine.Assets().Load<mh::ShootingConfig>("config/shooting_config.json").PlayerShootingData.Damage;
  EXPECT_EQ(Find("UpgradeFrom10")->GetComponent<engine::ui::Text>()->text, std::to_string(static_cast<int>(damage)));
  // Only the first level of capacity (20) is within the first launch's 20 money.
  EXPECT_TRUE(Find("UpgradeBuy0")->GetComponent<engine::ui::Button>()->interactable);
  EXPECT_FALSE(Find("UpgradeBuy11")->GetComponent<engine::ui::Button>()->interactable);
}

}  // namespace
