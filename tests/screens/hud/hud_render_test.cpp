// The game-play HUD over the real game, rendered offscreen at the phone's 540 x 960 with iron,
// gold and crystal on the player's back: every counter shows an icon that is a shape of its own
// (not a square, and unlike the others), gold's icon is not money's colour, the counters share
// one type size, and each number stands close to its icon.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "defence/player/joystick_pilot.h"
#include "economy/resources/inventory.h"
#include "frame/views/scene_view.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/render_check.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_root.h"
#include "screens/hud/simple_counter.h"
#include "support/game_scene.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;

struct Counter {
  std::string name;
  const engine::ui::Image* icon;
  const engine::ui::Text* text;
};

// What an icon draws: which pixels of its rect differ from the panel behind, and their mean colour.
struct Ink {
  std::vector<bool> mask;
  float coverage = 0;
  float r = 0, g = 0, b = 0;
};

class HudRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context = std::make_unique<engine::render::OffscreenContext>(kWidth, kHeight);
    if (!context->ok) GTEST_SKIP() << "no offscreen GL context: " << context->error;
    game.engine.Extension<engine::ui::UiRoot>().SetScreenSize({kWidth, kHeight});
    ASSERT_TRUE(pilot.StartPlaying());
    auto* inventory = pilot.World().Get<mh::ResourceInventory>(pilot.Player()).InventoryComponent.Get();
    ASSERT_NE(inventory, nullptr);
    inventory->AddResource(0, 7);
    inventory->AddResource(1, 8);
    inventory->AddResource(2, 3);
    game.Frames(30);
    for (engine::SceneObject* o : game.engine.AllObjects()) {
      // The HUD's counters, not the turrets' price counters over their pads.
      if (!o->ActiveInHierarchy() || o->Name() != "SimpleCounter") continue;
      if (auto* counter = o->GetComponent<mh::SimpleCounter>())
        counters.push_back({counter->ResourceIcon()->sprite, counter->ResourceIcon(), counter->CounterText()});
    }
    std::sort(counters.begin(), counters.end(), [](const Counter& a, const Counter& b) {
      return a.icon->Owner().GetComponent<engine::ui::RectTransform>()->ScreenRect().min.y >
             b.icon->Owner().GetComponent<engine::ui::RectTransform>()->ScreenRect().min.y;
    });
    const engine::SceneObject* moneyIcon = Find("MoneyIcon");
    const engine::SceneObject* moneyText = Find("MoneyCounter");
    ASSERT_TRUE(moneyIcon && moneyText);
    counters.push_back({"money", moneyIcon->GetComponent<engine::ui::Image>(), moneyText->GetComponent<engine::ui::Text>()});
    context->MakeCurrent();
    renderer.Render(game.engine, kWidth, kHeight);
    frame = {kWidth, kHeight, context->ReadPixels()};
    testsupport::SaveForInspection(frame, "hud");
  }

  engine::SceneObject* Find(const std::string& name) {
    for (engine::SceneObject* o : game.engine.AllObjects())
      if (o->Name() == name && o->ActiveInHierarchy()) return o;
    return nullptr;
  }

  // The rect of an element in image pixels (columns x0..x1, rows y0..y1 from the top).
  static void Pixels(const engine::ui::Rect& r, int& x0, int& y0, int& x1, int& y1) {
    x0 = static_cast<int>(std::ceil(r.min.x));
    x1 = static_cast<int>(std::floor(r.Max().x)) - 1;
    y0 = kHeight - static_cast<int>(std::floor(r.Max().y));
    y1 = kHeight - 1 - static_cast<int>(std::ceil(r.min.y));
  }

  Ink InkOf(const engine::ui::Image& icon) {
    int x0, y0, x1, y1;
    Pixels(icon.Owner().GetComponent<engine::ui::RectTransform>()->ScreenRect(), x0, y0, x1, y1);
    // The panel behind: just left of the icon.
    const float panel = frame.Luminance(x0 - 4, (y0 + y1) / 2);
    Ink ink;
    int count = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const bool drawn = frame.Luminance(x, y) > panel + 0.12f;
        ink.mask.push_back(drawn);
        if (!drawn) continue;
        const uint8_t* p = &frame.rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4];
        ink.r += p[0] / 255.f, ink.g += p[1] / 255.f, ink.b += p[2] / 255.f;
        ++count;
      }
    ink.coverage = static_cast<float>(count) / static_cast<float>(ink.mask.size());
    if (count) ink.r /= count, ink.g /= count, ink.b /= count;
    return ink;
  }

  testsupport::GameScene game;
  testsupport::JoystickPilot pilot{game};
  std::unique_ptr<engine::render::OffscreenContext> context;
  engine::render::Renderer renderer;
  testsupport::Image frame;
  std::vector<Counter> counters;  // iron, gold, crystal from the top, then money
};

TEST_F(HudRenderTest, EveryIconIsAShapeOfItsOwnAndGoldIsNotMoneysColour) {
  ASSERT_EQ(counters.size(), 4u) << "three resource counters and the money counter";
  std::vector<Ink> inks;
  for (const Counter& c : counters) {
    inks.push_back(InkOf(*c.icon));
    std::printf("%s icon: %.0f%% of its square drawn, colour %.2f %.2f %.2f\n", c.name.c_str(), 100 * inks.back().coverage,
                inks.back().r, inks.back().g, inks.back().b);
    EXPECT_GT(inks.back().coverage, 0.2f) << c.name << ": nothing drawn";
    EXPECT_LT(inks.back().coverage, 0.8f) << c.name << ": a plain square";
  }
  // Two icons alike when they share most of their drawn pixels (of the same sized squares).
  for (std::size_t i = 0; i < inks.size(); ++i)
    for (std::size_t j = 0; j < i; ++j) {
      if (inks[i].mask.size() != inks[j].mask.size()) continue;
      int both = 0, either = 0;
      for (std::size_t k = 0; k < inks[i].mask.size(); ++k) {
        both += inks[i].mask[k] && inks[j].mask[k];
        either += inks[i].mask[k] || inks[j].mask[k];
      }
      EXPECT_LT(static_cast<float>(both) / static_cast<float>(std::max(either, 1)), 0.7f)
          << counters[i].name << " and " << counters[j].name << " look alike";
    }
  const Ink& gold = inks[1];
  const Ink& money = inks[3];
  const float apart = std::sqrt((gold.r - money.r) * (gold.r - money.r) + (gold.g - money.g) * (gold.g - money.g) +
                                (gold.b - money.b) * (gold.b - money.b));
  EXPECT_GT(apart, 0.3f) << "gold's icon and money's share a colour";
}

TEST_F(HudRenderTest, CountersShareOneTypeSizeAndTheirNumbersStandCloseToTheirIcons) {
  ASSERT_EQ(counters.size(), 4u);
  for (const Counter& c : counters) {
    EXPECT_EQ(c.text->fontSize, counters[0].text->fontSize) << c.name;
    // From the icon's right edge along the number's middle rows to the first ink of the number.
    int x0, y0, x1, y1, tx0, ty0, tx1, ty1;
    Pixels(c.icon->Owner().GetComponent<engine::ui::RectTransform>()->ScreenRect(), x0, y0, x1, y1);
    Pixels(c.text->Owner().GetComponent<engine::ui::RectTransform>()->ScreenRect(), tx0, ty0, tx1, ty1);
    const float panel = frame.Luminance(x0 - 4, (y0 + y1) / 2);
    int firstInk = -1;
    for (int x = x1 + 1; x < kWidth && firstInk < 0; ++x)
      for (int y = (y0 + y1) / 2 - 6; y <= (y0 + y1) / 2 + 6; ++y)
        if (frame.Luminance(x, y) > panel + 0.5f) firstInk = x;
    ASSERT_GE(firstInk, 0) << c.name << ": no number beside the icon";
    std::printf("%s: %d px from the icon to its number\n", c.name.c_str(), firstInk - x1 - 1);
    EXPECT_LE(firstInk - x1 - 1, 16) << c.name << ": the number stands far from its icon";
  }
}

}  // namespace
