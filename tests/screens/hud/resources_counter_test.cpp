// The HUD counter row: the counter text and visibility rules, counters made on first use in the
// order of first use with the resource's icon, toggling, the shake only on a changed text, and
// the filling image's animation. Built from the repository's counter template and resources.
#include <gtest/gtest.h>

#include <string>

#include "economy/resources/resources_config.h"
#include "composition/game_content.h"
#include "platform/content/asset_database.h"
#include "platform/host/engine_content.h"
#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/hud/resources_counter.h"
#include "screens/hud/resources_counter_component.h"
#include "screens/hud/simple_counter.h"

namespace mh::resources_counter_test {

using engine::ui::Color;

// One row for two functions: amount, colour, comparing and divider make the text, while amount and
// turnOffOnZero alone decide visibility. The text is built even when the counter is hidden.
struct TextCase {
  const char* name;
  int amount;
  Color color;
  // -1 means there is no comparison and the divider is left out; 0 is a real value and is written.
  int comparing;
  const char* divider;
  // True hides the counter at exactly 0, so -2 still shows. False hides it below 0, so 0 shows and
  // -2 does not.
  bool turnOffOnZero;
  const char* text;
  bool shown;
};

TEST(ResourceCounterText, FollowsTheCounterRules) {
  // White text carries no tag; another colour wraps the amount alone, leaving divider and
  // comparison outside. Channels are rounded to bytes: 0.5 * 255 = 127.5 becomes 128, written 80,
  // where cutting off the fraction would give 7F.
  const TextCase cases[] = {
      {"zero, plain, shown at zero", 0, Color::White(), -1, "/", false, "0", true},
      {"zero hidden when hidden on zero", 0, Color::White(), -1, "/", true, "0", false},
      {"negative hidden when shown at zero", -2, Color::White(), -1, "/", false, "-2", false},
      {"negative shown when hidden on zero", -2, Color::White(), -1, "/", true, "-2", true},
      {"red with a comparison outside the tag", 5, Color{1, 0, 0, 1}, 10, "/", false, "<color=#FF0000FF>5</color>/10",
       true},
      {"half-transparent grey", 12, Color{0.5f, 0.5f, 0.5f, 0.5f}, -1, "/", true, "<color=#80808080>12</color>", true},
      {"comparison of zero is shown", 3, Color::White(), 0, " of ", false, "3 of 0", true},
      {"a hair off white is still white", 7, Color{1, 1, 1, 0.999999f}, -1, "/", false, "7", true},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ResourceCounterText(c.amount, c.color, c.comparing, c.divider), c.text);
    EXPECT_EQ(ResourceCounterShown(c.amount, c.turnOffOnZero), c.shown);
  }
}

class ResourcesCounterTest : public ::testing::Test {
 protected:
  // Both registrations run before a test can load the template or the config, since those loads
  // happen only when Template() or Config() is called from a test body.
  ResourcesCounterTest() {
    engine::RegisterEngineContent(engine.Registry());
    RegisterGameContent(engine.Registry());
    parent.AddComponent<engine::ui::RectTransform>();
  }
  // At this step 12 frames make 0.2 s, the length of both the shake and the fill animation checked
  // below.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.f / 60.f);
  }
  engine::content::Template& Template() {
    return engine.Assets().Load<engine::content::Template>("ui/templates/simple_counter.json");
  }
  ResourcesConfig& Config() { return engine.Assets().Load<ResourcesConfig>("config/resources_config.json"); }

  // The engine is declared before the parent because the parent's initialiser creates its object
  // from it. Rows are locals of the test bodies, so they go before the engine whose template and
  // config they point to.
  engine::Engine engine{{MURKHOLD_ASSETS_DIR, 1}};
  engine::SceneObject& parent = engine.CreateObject("row");
};

TEST_F(ResourcesCounterTest, CountersAreMadeOnFirstUseInThatOrderWithTheResourcesIcon) {
  // Only id 1 is given a tint, so id 0 exercises the fallback to the template's own colour.
  ResourcesCounter row(&Template(), &parent.GetTransform(), &Config(), {{1, Color{0.9f, 0.7f, 0.2f, 1}}});
  EXPECT_EQ(row.Find(0), nullptr);
  row.ToggleCounter(0, true);  // no counter: nothing
  EXPECT_EQ(row.Find(0), nullptr);
  EXPECT_TRUE(parent.GetTransform().Children().empty());

  row.SetCounter(1, 4, Color::White(), -1, "/", false);
  row.SetCounter(0, 9, Color::White(), -1, "/", false);
  // The second call for id 1 must reuse its counter: the text goes from 4 to 5, while the order
  // stays 1, 0 and the parent keeps two children.
  row.SetCounter(1, 5, Color::White(), -1, "/", false);
  EXPECT_EQ(row.Order(), (std::vector<int>{1, 0}));
  ASSERT_EQ(parent.GetTransform().Children().size(), 2u) << "one counter per id";
  SimpleCounter* gold = row.Find(1);
  SimpleCounter* iron = row.Find(0);
  ASSERT_NE(gold, nullptr);
  ASSERT_NE(iron, nullptr);
  EXPECT_EQ(&gold->GetTransform(), parent.GetTransform().Children()[0]);
  EXPECT_EQ(gold->CounterText()->text, "5");
  EXPECT_EQ(iron->CounterText()->text, "9");
  EXPECT_EQ(gold->ResourceIcon()->sprite, Config().GetResourceParameters(1)->resourceIcon);
  EXPECT_EQ(iron->ResourceIcon()->sprite, Config().GetResourceParameters(0)->resourceIcon);
  EXPECT_EQ(gold->ResourceIcon()->color, (Color{0.9f, 0.7f, 0.2f, 1})) << "the authored tint";
  EXPECT_EQ(iron->ResourceIcon()->color, Color::White()) << "no tint authored: the template's colour";

  // The second counter stands one template height below the first.
  auto* first = gold->Owner().GetComponent<engine::ui::RectTransform>();
  auto* second = iron->Owner().GetComponent<engine::ui::RectTransform>();
  // The y axis points up, so standing lower means a smaller y: the first counter's y less its
  // height.
  EXPECT_FLOAT_EQ(second->anchoredPosition.y, first->anchoredPosition.y - first->sizeDelta.y);
  EXPECT_FLOAT_EQ(second->anchoredPosition.x, first->anchoredPosition.x);

  // A toggle does not stick. SetCounter decides visibility afresh from the amount and the flag,
  // which is why the last call below brings back a counter that was switched off here.
  row.ToggleCounter(0, false);
  EXPECT_FALSE(iron->Owner().ActiveSelf());
  row.SetCounter(0, 0, Color::White(), -1, "/", true);
  EXPECT_FALSE(iron->Owner().ActiveSelf()) << "hidden on zero";
  row.SetCounter(0, 0, Color::White(), -1, "/", false);
  EXPECT_TRUE(iron->Owner().ActiveSelf()) << "zero shown";
  EXPECT_EQ(iron->CounterText()->text, "0");
}

TEST_F(ResourcesCounterTest, OnlyAChangedTextShakesTheCounter) {
  ResourcesCounter row(&Template(), &parent.GetTransform(), &Config());
  row.SetCounter(2, 3, Color::White(), -1, "/", false);
  SimpleCounter* counter = row.Find(2);
  ASSERT_NE(counter, nullptr);
  EXPECT_TRUE(counter->IsShaking()) << "the template's 0 became 3";
  // 30 frames are 0.5 s, well past the end of the shake.
  Frames(30);
  EXPECT_FALSE(counter->IsShaking()) << "0.2 s";
  // The comparison is exact, so a shake that stopped slightly off its starting scale would fail;
  // such leftovers could add up over many changes.
  EXPECT_EQ(counter->CounterText()->GetTransform().LocalScale(), (engine::Vec3{1, 1, 1})) << "ends on its scale";
  row.SetCounter(2, 3, Color::White(), -1, "/", false);
  EXPECT_FALSE(counter->IsShaking()) << "the same text";
  row.SetCounter(2, 4, Color::White(), -1, "/", false);
  EXPECT_TRUE(counter->IsShaking());
}

TEST_F(ResourcesCounterTest, ATemplateWithoutACounterLeavesTheIdWithoutOne) {
  // This template stands in for a wrongly authored one: its root objects carry no SimpleCounter,
  // so the row makes a copy it cannot use.
  ResourcesCounter row(&engine.Assets().Load<engine::content::Template>("templates/resources/iron.json"),
                       &parent.GetTransform(), &Config());
  // The capture has to be in place before the first SetCounter, which is the call that logs. The
  // second call shows that the row remembers the failure for this id.
  engine::log::ScopedLogCapture log;
  row.SetCounter(0, 3, Color::White(), -1, "/", false);
  row.SetCounter(0, 4, Color::White(), -1, "/", false);
  EXPECT_EQ(row.Find(0), nullptr);
  EXPECT_EQ(log.Count("has no SimpleCounter on a root object"), 1) << "reported once, not on every change";
  Frames(1);  // destruction takes effect at the end of the frame
  EXPECT_TRUE(parent.GetTransform().Children().empty()) << "the wrong copy is taken away again";
}

TEST_F(ResourcesCounterTest, TheComponentPutsItsRowOnTheEntityAndAnimatesItsFill) {
  engine::SceneObject& panel = engine.CreateObject("panel");
  auto& component = panel.AddComponent<ResourcesCounterComponent>();
  engine::ecs::World world;
  const engine::ecs::Entity entity = world.NewEntity();
  component.EntityInit(entity, world, true);
  ASSERT_TRUE(world.Has<ResourcesCountersView>(entity));
  // Addresses are compared because the entity's view must lead back to this very component, not to
  // another one of the same type.
  EXPECT_EQ(world.Get<ResourcesCountersView>(entity).Component.Get(), &component);
  ASSERT_NE(component.Counters(), nullptr);
  component.SetFillingImage(0.5f);  // no image: nothing to animate, and no failure

  auto& fill = panel.AddComponent<engine::ui::Image>();
  // Starting from 0 makes the growth towards 1 visible in the checks below.
  fill.SetFillAmount(0);
  component.SetImage(fill);
  component.SetFillingImage(1);
  // 6 frames are 0.1 s, half of the animation, so the amount must lie strictly between its ends.
  Frames(6);
  EXPECT_GT(fill.FillAmount(), 0.f);
  EXPECT_LT(fill.FillAmount(), 1.f) << "animated over 0.2 s";
  // The running fill is completed inside this call, before another frame: the amount is 1 at once,
  // and the new animation goes down from there to 0.25. The 15 frames that follow are 0.25 s,
  // enough for it to finish.
  component.SetFillingImage(0.25f);
  EXPECT_FLOAT_EQ(fill.FillAmount(), 1.f) << "the previous fill first jumps to its end";
  Frames(15);
  EXPECT_FLOAT_EQ(fill.FillAmount(), 0.25f);
}

}  // namespace mh::resources_counter_test
