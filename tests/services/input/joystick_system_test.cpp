// The tap tracker and the joystick, as their providers build them, driven through the engine's
// primary pointer frame by frame.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/pointer_input.h"
#include "platform/scene/engine.h"
#include "services/input/input_components.h"
#include "services/input/joystick_config.h"
#include "services/input/joystick_data.h"
#include "services/input/input_systems.h"
#include "support/temp_assets.h"

namespace mh {
namespace {

using engine::ui::Vec2;

// Feeds pointer events to a real engine and checks what the tap tracker and the joystick leave in
// the world. A test adjusts config if it needs to, calls Build, sends pointer events and then
// calls Frame, which advances the engine before it runs the systems. Results are read back as
// counts of tap entities or through Data(). Changes to config after Build still take effect, as
// the disabled joystick test shows.
class JoystickTest : public ::testing::Test {
 protected:
  JoystickTest()
      : engine({assets.Root()}),
        pointer(engine.Extension<engine::input::PointerInput>()),
        input(assets, engine),
        config(*input.config) {}

  void Build() { input.Build(world); }
  // One frame: the host's pointer events belong to it, then the systems run.
  void Frame() {
    engine.Frame(1.f / 60.f);
    input.systems->Run();
  }
  int Count(engine::ecs::Filter& f) { return static_cast<int>(f.Count()); }
  // Looks the entity up at each call, so it still finds the right one after the table test empties
  // the world and builds again.
  const JoystickData& Data() { return world.Get<JoystickData>(input.joystick->JoystickEntity()); }
  // Down at `from`, a frame, then dragged to `to`, a frame.
  void Drag(Vec2 from, Vec2 to) {
    // The press gets a frame of its own so that the centre is set at `from`. Sent in the same
    // frame as the move, it would not give a drag measured from there.
    pointer.Down(from);
    Frame();
    pointer.Move(to);
    Frame();
  }

  // Members are initialised in this order whatever the constructor lists: the engine needs the
  // assets folder, pointer and input need the engine, and config refers into input.
  testsupport::TempAssets assets;
  engine::Engine engine;
  engine::input::PointerInput& pointer;
  engine::ecs::World world;
  input_test::InputSystems input;
  JoystickConfig& config;
};

TEST_F(JoystickTest, TapEntitiesLiveFromOneTrackerRunToTheNext) {
  Build();
  auto& downs = world.Filter<OnScreenTapDown>().End();
  auto& ups = world.Filter<OnScreenTapUp>().End();
  auto& holds = world.Filter<OnScreenHold>().End();
  pointer.Down({100, 100});
  Frame();
  EXPECT_EQ(Count(downs), 1);
  EXPECT_EQ(Count(holds), 1);
  EXPECT_EQ(Count(ups), 0);
  // No new event, so this run removes the down entity of the last one while the hold stays.
  Frame();
  EXPECT_EQ(Count(downs), 0);
  EXPECT_EQ(Count(holds), 1) << "one hold entity while held";
  pointer.Up({100, 100});
  Frame();
  EXPECT_EQ(Count(ups), 1);
  EXPECT_EQ(Count(holds), 0);
  Frame();
  EXPECT_EQ(Count(ups), 0);
}

TEST_F(JoystickTest, PressAndReleaseInOneFrameMakeBothTapsAndNoInput) {
  Build();
  pointer.Down({200, 300});
  pointer.Move({260, 300});
  pointer.Up({260, 300});
  Frame();
  EXPECT_EQ(world.Filter<OnScreenTapDown>().End().Count(), 1u);
  EXPECT_EQ(world.Filter<OnScreenTapUp>().End().Count(), 1u);
  // The centre is where the pointer ended, 260, not where it went down, 200.
  EXPECT_EQ(Data().BodyPosition.x, 260.f) << "the centre is set";
  EXPECT_EQ(Data().Input.x, 0.f);
  EXPECT_EQ(Data().Input.y, 0.f);
}

struct DragCase {
  const char* name;
  Vec2 drag;  // pointer travel from the touch point
  Vec2 expected;
  // A fraction of the radius. A drag of exactly 0.2 radii gives zero; 0.21 gives 0.21, passed on
  // without rescaling.
  float deadZone = 0;
  bool snap = false;
  AxisOptions axes = AxisOptions::Both;
};

TEST_F(JoystickTest, DragsGiveTheInputOfTheTable) {
  const float r = 128;
  // Degrees to radians. The snapped cases use sin for x and cos for y, so their angles are
  // measured from straight up.
  const float rad = 3.14159265f / 180.f;
  // Input is the drag divided by the radius, held to length 1 without snapping. With both axes,
  // snapping drops the weaker axis near an axis and keeps both on the diagonal, giving {1, 1}.
  // With one axis it takes the sign alone: -0.3 becomes -1 although the drag is mostly upward.
  const DragCase cases[] = {
      {"a radius right", {r, 0}, {1, 0}},
      {"two radii right", {2 * r, 0}, {1, 0}},
      {"half a radius right", {r / 2, 0}, {0.5f, 0}},
      {"up the screen", {0, r / 4}, {0, 0.25f}},
      {"at the dead zone", {0.2f * r, 0}, {0, 0}, 0.2f},
      {"past the dead zone", {0.21f * r, 0}, {0.21f, 0}, 0.2f},
      {"snapped, mostly up", {r * std::sin(10 * rad), r * std::cos(10 * rad)}, {0, 1}, 0, true},
      {"snapped, diagonal", {r * std::sin(45 * rad), r * std::cos(45 * rad)}, {1, 1}, 0, true},
      {"snapped, mostly sideways left", {-r, 0.1f * r}, {-1, 0}, 0, true},
      {"horizontal only", {0.3f * r, 0.9f * r}, {0.3f, 0}, 0, false, AxisOptions::Horizontal},
      {"horizontal only, snapped", {-0.3f * r, 0.9f * r}, {-1, 0}, 0, true, AxisOptions::Horizontal},
      {"vertical only", {0.9f * r, -0.4f * r}, {0, -0.4f}, 0, false, AxisOptions::Vertical},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    config.SnapX = config.SnapY = false;
    config.axisOptions = AxisOptions::Both;
    config.DeadZone = c.deadZone;
    config.SnapX = config.SnapY = c.snap;
    config.axisOptions = c.axes;
    world.DelAllEntities();
    Build();
    Drag({0, 0}, {c.drag.x, c.drag.y});  // from the corner: the travel is exact in floats
    EXPECT_NEAR(Data().Input.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(Data().Input.y, c.expected.y, 1e-5f);
    // The engine and pointer are shared by all cases, so the touch must end before the next one
    // begins.
    pointer.Up({0, 0});
    Frame();
  }
}

TEST_F(JoystickTest, ReleaseZeroesTheInputAndItsDeltaIsTheLastInput) {
  Build();
  Drag({100, 100}, {100, 164});
  EXPECT_NEAR(Data().Input.y, 0.5f, 1e-6f);
  pointer.Up({100, 164});
  Frame();
  EXPECT_EQ(Data().Input.y, 0.f);
  // 64 of 128 units gave 0.5. The delta is positive on release, the old input minus the new one,
  // and lasts one frame.
  EXPECT_NEAR(Data().InputDelta.y, 0.5f, 1e-6f);
  Frame();
  EXPECT_EQ(Data().InputDelta.y, 0.f);
}

TEST_F(JoystickTest, ADynamicCentreFollowsAPointerDraggedPastTheThreshold) {
  config.isDynamic = true;
  config.MoveThreshold = 1;
  Build();
  Drag({100, 100}, {100 + 3 * 128, 100});
  // Three radii away with a threshold of one: the centre comes two radii after it.
  EXPECT_NEAR(Data().BodyPosition.x, 100 + 2 * 128, 1e-3f);
  // The pointer at 484 is 128 ahead of the moved centre at 356, exactly one radius.
  EXPECT_NEAR(Data().Input.x, 1.f, 1e-6f);
}

TEST_F(JoystickTest, ADisabledJoystickGivesNothingAndKeepsItsCentreUnderThePointer) {
  Build();
  pointer.Down({100, 100});
  Frame();
  config.isEnabled = false;
  pointer.Move({300, 100});
  Frame();
  EXPECT_EQ(Data().Input.x, 0.f);
  EXPECT_EQ(Data().BodyPosition.x, 300.f);
  // Enabled again mid-touch, the drag goes on from where the pointer was.
  config.isEnabled = true;
  pointer.Move({364, 100});
  Frame();
  // Measured from the centre at 300, 64 / 128 is 0.5. Had the centre stayed at 100, the input
  // would be 1.
  EXPECT_NEAR(Data().Input.x, 0.5f, 1e-6f);
}

}  // namespace
}  // namespace mh
