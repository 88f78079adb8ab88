// UPointerListener: a press of the UI on its object, with or without a Button there, puts
// PointerDown on its entity; a nearer Button below it takes the press for itself.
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

// The listener's object covers (0,0)-(100,100); its child covers (0,0)-(50,50) on top of it.
struct Layout {
  // A case names just what differs from these defaults: no buttons and a working listener.
  bool buttonOnTarget = false;
  bool buttonOnChild = false;
  bool listenerEnabled = true;
};

// Builds a small canvas with a listener bound to an entity, then presses points on it and looks
// for PointerDown on that entity. Build must come before Press, since it makes both the boxes and
// the entity. No frame is run, so the signal has to arrive during the pointer call itself.
class PointerListenerTest : public ::testing::Test {
 protected:
  UPointerListener& Build(const Layout& layout) {
    engine.Extension<engine::ui::UiRoot>().SetScreenSize({540, 960});
    // The table test builds once per case. The old boxes must be gone at once, or they would still
    // lie under the next case's presses.
    if (canvas) engine.DestroyImmediate(*canvas);
    canvas = &engine.CreateObject("canvas");
    canvas->AddComponent<engine::ui::RectTransform>();
    canvas->AddComponent<engine::ui::Canvas>();
    engine::SceneObject& target = Box("target", *canvas, 100);
    // Parented to the target, so a press the child does not take can pass up to the listener.
    engine::SceneObject& child = Box("child", target, 50);
    if (layout.buttonOnTarget) target.AddComponent<engine::ui::Button>();
    if (layout.buttonOnChild) child.AddComponent<engine::ui::Button>();
    auto& listener = target.AddComponent<UPointerListener>();
    listener.SetEnabled(layout.listenerEnabled);
    entity = world.NewEntity();
    world.Add<OnScreenHold>(entity);  // something to keep the entity alive
    listener.EntityInit(entity, world, true);
    return listener;
  }
  engine::SceneObject& Box(const char* name, engine::SceneObject& parent, float size) {
    engine::SceneObject& o = engine.CreateObject(name);
    o.GetTransform().SetParent(&parent.GetTransform(), false);
    auto& rect = o.AddComponent<engine::ui::RectTransform>();
    // With both anchors on one point, sizeDelta is the whole size; with the pivot there too, the
    // box runs from its parent's origin to (size, size).
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.sizeDelta = {size, size};
    o.AddComponent<engine::ui::Image>();
    return o;
  }
  // Presses and releases at `at`; whether the entity was signalled.
  bool Press(engine::ui::Vec2 at) {
    // Clears the signal of an earlier press, which would otherwise count as heard. OnScreenHold
    // stays on the entity.
    if (world.Has<PointerDown>(entity)) world.Del<PointerDown>(entity);
    pointer.Down(at);
    // Read before the release, so it is the press that must signal.
    const bool heard = world.Has<PointerDown>(entity);
    pointer.Up(at);
    return heard;
  }

  testsupport::TempAssets assets;
  engine::Engine engine{{assets.Root()}};
  engine::input::PointerInput& pointer = engine.Extension<engine::input::PointerInput>();
  engine::ecs::World world;
  engine::ecs::Entity entity;
  // Null until the first Build, which then has nothing to destroy. The engine made the object;
  // this is just a reference to it.
  engine::SceneObject* canvas = nullptr;
};

TEST_F(PointerListenerTest, APressOnItsObjectSignalsItsEntityWithOrWithoutAButton) {
  struct Case {
    const char* name;
    Layout layout;
    bool onTarget, onChild, beside;  // presses at (75,75), (25,25), (300,300)
  };
  // (75,75) lies on the target alone, (25,25) on both boxes with the child on top, and (300,300)
  // on neither. A button on the listener's own object takes nothing from it.
  const Case cases[] = {
      {"no button anywhere", {}, true, true, false},
      {"a button on its object", {.buttonOnTarget = true}, true, true, false},
      {"a button on the child takes the child's presses", {.buttonOnChild = true}, true, false, false},
      {"a disabled listener", {.listenerEnabled = false}, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(c.layout);
    EXPECT_EQ(Press({75, 75}), c.onTarget);
    EXPECT_EQ(Press({25, 25}), c.onChild);
    EXPECT_EQ(Press({300, 300}), c.beside);
  }
}

TEST_F(PointerListenerTest, APressAfterItsEntityIsGoneDoesNothing) {
  Build({});
  world.DelEntity(entity);
  // Sent straight to the pointer, as Press would look for a component on the deleted entity. The
  // listener still refers to that entity and must neither fail nor bring it back.
  pointer.Down({50, 50});
  pointer.Up({50, 50});
  EXPECT_FALSE(world.IsAlive(entity));
  EXPECT_EQ(world.EntityCount(), 0u);
}

}  // namespace
}  // namespace mh
