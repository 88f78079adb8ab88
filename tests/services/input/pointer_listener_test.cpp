// UPointerListener: a press of the UI on its object's button puts PointerDown on its entity.
#include <gtest/gtest.h>

#include "platform/ecs/world.h"
#include "platform/input/pointer_input.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_root.h"
#include "services/input/input_components.h"
#include "services/input/pointer_listener.h"
#include "support/temp_assets.h"

namespace mh {
namespace {

TEST(PointerListenerTest, APressOnItsButtonSignalsItsEntity) {
  testsupport::TempAssets assets;
  engine::Engine engine{{assets.Root()}};
  engine.Extension<engine::ui::UiRoot>().SetScreenSize({540, 960});
  engine::SceneObject& canvas = engine.CreateObject("canvas");
  canvas.AddComponent<engine::ui::RectTransform>();
  canvas.AddComponent<engine::ui::Canvas>();
  engine::SceneObject& target = engine.CreateObject("target");
  target.GetTransform().SetParent(&canvas.GetTransform(), false);
  auto& rect = target.AddComponent<engine::ui::RectTransform>();
  rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
  rect.sizeDelta = {100, 100};
  target.AddComponent<engine::ui::Image>();
  target.AddComponent<engine::ui::Button>();
  auto& listener = target.AddComponent<UPointerListener>();
  engine::ecs::World world;
  engine::ecs::Entity e = world.NewEntity();
  world.Add<OnScreenHold>(e);  // something to keep the entity alive
  listener.EntityInit(e, world, true);

  auto& pointer = engine.Extension<engine::input::PointerInput>();
  pointer.Down({300, 300});  // beside it
  EXPECT_FALSE(world.Has<PointerDown>(e));
  pointer.Up({300, 300});
  pointer.Down({50, 50});
  EXPECT_TRUE(world.Has<PointerDown>(e));
  pointer.Up({50, 50});
  world.DelEntity(e);
  pointer.Down({50, 50});  // its entity gone: nothing, no fault
  EXPECT_FALSE(world.IsAlive(e));
}

}  // namespace
}  // namespace mh
