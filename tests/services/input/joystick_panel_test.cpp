// The joystick panel on a screen, driven by the input's providers: hidden until a touch, its ring
// under the touch, its knob showing the input, hidden again on release and while the joystick is off.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/pointer_input.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_root.h"
#include "services/input/joystick_config.h"
#include "services/input/joystick_data.h"
#include "services/input/joystick_panel.h"
#include "services/input/input_systems.h"
#include "support/temp_assets.h"

namespace mh {
namespace {

using engine::SceneObject;
using engine::ui::RectTransform;
using engine::ui::Vec2;

class JoystickPanelTest : public ::testing::Test {
 protected:
  JoystickPanelTest()
      : engine({assets.Root()}),
        pointer(engine.Extension<engine::input::PointerInput>()),
        input(assets, engine),
        config(*input.config) {
    engine.Extension<engine::ui::UiRoot>().SetScreenSize({540, 960});
    SceneObject& canvas = engine.CreateObject("canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<engine::ui::Canvas>();
    SceneObject& panelObject = Child("panel", canvas);
    panelObject.GetComponent<RectTransform>()->SetStretch();
    SceneObject& body = Child("body", panelObject);
    body.GetComponent<RectTransform>()->SetStretch();
    SceneObject& frame = Child("frame", body);
    frame.AddComponent<engine::ui::Image>().raycastTarget = false;
    SceneObject& handle = Child("handle", frame);
    handle.AddComponent<engine::ui::Image>().raycastTarget = false;
    panel = &panelObject.AddComponent<JoystickPanel>();
    panel->SetParts(&body, frame.GetComponent<RectTransform>(), handle.GetComponent<RectTransform>());
    screen = world.NewEntity();
    panel->Init(world, screen);

    input.Build(world);
  }
  SceneObject& Child(const char* name, SceneObject& parent) {
    SceneObject& o = engine.CreateObject(name);
    o.GetTransform().SetParent(&parent.GetTransform(), false);
    o.AddComponent<RectTransform>();
    return o;
  }
  void Frame() {
    engine.Frame(1.f / 60.f);
    input.systems->Run();
  }

  testsupport::TempAssets assets;
  engine::Engine engine;
  engine::input::PointerInput& pointer;
  engine::ecs::World world;
  input_test::InputSystems input;
  JoystickConfig& config;
  JoystickPanel* panel = nullptr;
  engine::ecs::Entity screen;
};

TEST_F(JoystickPanelTest, ATouchShowsTheRingUnderItAndTheKnobFollowsTheInput) {
  EXPECT_TRUE(world.Has<JoystickPanelView>(screen));
  EXPECT_FALSE(panel->BodyShown()) << "hidden until a touch";
  Frame();
  EXPECT_FALSE(panel->BodyShown());

  pointer.Down({100, 200});
  Frame();
  ASSERT_TRUE(panel->BodyShown());
  // The panel covers the screen with its pivot at the centre: the ring's anchored position is
  // the touch point from the centre.
  EXPECT_NEAR(panel->Frame()->anchoredPosition.x, 100.f - 270.f, 1e-3f);
  EXPECT_NEAR(panel->Frame()->anchoredPosition.y, 200.f - 480.f, 1e-3f);

  pointer.Move({100, 264});
  Frame();
  EXPECT_NEAR(panel->Handle()->anchoredPosition.x, 0.f, 1e-4f);
  EXPECT_NEAR(panel->Handle()->anchoredPosition.y, 64.f, 1e-4f) << "HandleRange x Radius x Input";

  pointer.Up({100, 264});
  Frame();
  EXPECT_FALSE(panel->BodyShown());
}

TEST_F(JoystickPanelTest, ADisabledJoystickIsHiddenEvenWhileHeld) {
  pointer.Down({300, 300});
  Frame();
  ASSERT_TRUE(panel->BodyShown());
  config.isEnabled = false;
  Frame();
  EXPECT_FALSE(panel->BodyShown());
  config.isEnabled = true;
  Frame();
  EXPECT_TRUE(panel->BodyShown()) << "a hold shows a hidden body again";
}

// The ring is drawn in the canvas's units; the drag is measured in the same units, so the same
// share of the screen gives the same input and the knob stays under the finger at every size.
TEST_F(JoystickPanelTest, TheSameDragOfTheScreenGivesTheSameInputAndKnobAtEverySize) {
  const Vec2 screens[] = {{540, 960}, {360, 640}, {1080, 1920}, {1170, 2532}};
  for (const Vec2 size : screens) {
    engine.Extension<engine::ui::UiRoot>().SetScreenSize(size);
    const float perUnit = size.x / 540.f;  // the canvas follows the width
    const Vec2 from{size.x / 2, size.y / 3};
    pointer.Down(from);
    Frame();
    pointer.Move({from.x, from.y + 64 * perUnit});
    Frame();
    const JoystickData& data = world.Get<JoystickData>(input.joystick->JoystickEntity());
    EXPECT_NEAR(data.Input.y, 0.5f, 1e-4f) << size.x << "x" << size.y << ": half the radius";
    EXPECT_NEAR(panel->Handle()->anchoredPosition.y, 64.f, 1e-3f) << "the knob travels as far as the finger";
    pointer.Up({from.x, from.y + 64 * perUnit});
    Frame();
  }
}

// A touch at a corner or an edge keeps the whole ring on screen: the centre stays the margin
// inside, the knob is drawn where the finger is, and the input says so.
TEST_F(JoystickPanelTest, ARingTouchedAtACornerStaysOnScreen) {
  config.EdgeMargin = 128;
  struct Case {
    Vec2 screen, touch, centre;
  };
  const Case cases[] = {
      {{540, 960}, {5, 5}, {128, 128}},
      {{540, 960}, {270, 900}, {270, 832}},
      {{1080, 1920}, {1075, 10}, {1080 - 256, 256}},
      {{540, 960}, {270, 480}, {270, 480}},
  };
  for (const Case& c : cases) {
    engine.Extension<engine::ui::UiRoot>().SetScreenSize(c.screen);
    pointer.Down(c.touch);
    Frame();
    const JoystickData& data = world.Get<JoystickData>(input.joystick->JoystickEntity());
    EXPECT_NEAR(data.BodyPosition.x, c.centre.x, 1e-3f);
    EXPECT_NEAR(data.BodyPosition.y, c.centre.y, 1e-3f);
    const Vec2 ring = panel->ScreenPointToAnchoredPosition(c.centre);
    EXPECT_NEAR(panel->Frame()->anchoredPosition.x, ring.x, 1e-3f) << "the ring stands at the centre";
    EXPECT_NEAR(panel->Frame()->anchoredPosition.y, ring.y, 1e-3f);
    // The finger from the centre in canvas units, at most the radius (the knob stops at the ring).
    const float perUnit = c.screen.x / 540.f;
    Vec2 finger{(c.touch.x - c.centre.x) / perUnit, (c.touch.y - c.centre.y) / perUnit};
    const float reach = std::sqrt(finger.x * finger.x + finger.y * finger.y);
    if (reach > 128) finger = {finger.x * 128 / reach, finger.y * 128 / reach};
    const Vec2 knob = panel->Handle()->anchoredPosition;
    EXPECT_NEAR(knob.x, finger.x, 0.5f) << "the knob under the finger";
    EXPECT_NEAR(knob.y, finger.y, 0.5f);
    pointer.Up(c.touch);
    Frame();
  }
}

TEST_F(JoystickPanelTest, AScreenPointBecomesTheRingsAnchoredPosition) {
  const Vec2 p = panel->ScreenPointToAnchoredPosition({540, 960});
  EXPECT_NEAR(p.x, 270.f, 1e-3f);
  EXPECT_NEAR(p.y, 480.f, 1e-3f);
}

}  // namespace
}  // namespace mh
