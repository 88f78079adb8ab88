// The scene side of health: what HealthComponent puts on its entity, and its content checks.
#include "defence/health/health_component.h"

#include <gtest/gtest.h>

#include "defence/health/health.h"
#include "defence/health/health_content.h"
#include "platform/host/engine_content.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/slider.h"
#include "support/temp_assets.h"

namespace mh {
namespace {

// Loads components from scene text as the game does, then applies them to an entity in a separate
// world owned by the fixture.
class HealthComponentTest : public ::testing::Test {
 protected:
  // The scene names component types from both the engine and the health code, so both must be
  // registered before Load is called.
  HealthComponentTest() {
    engine::RegisterEngineContent(engine.Registry());
    RegisterHealthContent(engine.Registry());
  }
  // `health` is the JSON placed in the gate's component list. The bar is written first, so the
  // gate is root object 1. Errors from loading pass through to the caller.
  engine::SceneObject& Load(const std::string& health) {
    assets.Write("scenes/s0.json", R"({"objects": [
      {"id": "bar", "scale": [3, 1, 1], "components": [{"type": "Slider"}]},
      {"id": "gate", "components": [)" + health + R"(]}]})");
    assets.WriteScenes(1);
    engine.LoadSceneNow(0);
    return *engine.ActiveScene()->RootObjects().at(1);
  }

  // Must stay declared before the engine, whose initializer reads its root.
  testsupport::TempAssets assets;
  engine::Engine engine{{assets.Root(), 1}};
  engine::ecs::World world;
};

TEST_F(HealthComponentTest, PutsFullHealthWithItsBarOnTheEntity) {
  engine::SceneObject& gate = Load(R"({"type": "HealthComponent", "_healthValue": 30, "_slider": {"ref": "bar/Slider"},
                                      "_hideHealthBarOnFull": true, "_animateOnZeroHealth": true})");
  const engine::ecs::Entity e = world.NewEntity();
  // Loading the scene alone leaves the world untouched; this call puts Health on the entity.
  gate.GetComponent<HealthComponent>()->EntityInit(e, world, true);
  const Health& health = world.Get<Health>(e);
  EXPECT_EQ(health.MaxHealth, 30.f);
  EXPECT_EQ(health.CurrentHealth(), 30.f);
  EXPECT_TRUE(health._hideHealthBarOnFull);
  EXPECT_TRUE(health._animateOnZeroHealth);
  // The checks below dereference the bar, so a null one has to stop the test here.
  ASSERT_NE(health.HealthBar.Get(), nullptr);
  EXPECT_EQ(health.HealthBar->Owner().Name(), "bar");
  // The 3 is the x scale given to the bar object in the scene.
  EXPECT_EQ(health._healthBarScale.x, 3.f);
  EXPECT_FALSE(health.HealthBar->Owner().ActiveSelf()) << "hidden while full";
}

// Leaves out `_slider`: the scene still has a bar object, but without a reference it is not picked
// up, and health starts full all the same.
TEST_F(HealthComponentTest, WorksWithoutBar) {
  engine::SceneObject& rock = Load(R"({"type": "HealthComponent", "_healthValue": 4})");
  const engine::ecs::Entity e = world.NewEntity();
  rock.GetComponent<HealthComponent>()->EntityInit(e, world, true);
  EXPECT_EQ(world.Get<Health>(e).CurrentHealth(), 4.f);
  EXPECT_EQ(world.Get<Health>(e).HealthBar.Get(), nullptr);
}

// The load itself must throw, before any entity is involved. The message has to name both field
// and scene file so the bad value can be found.
TEST_F(HealthComponentTest, HealthOfZeroFailsAtLoadNamingTheField) {
  try {
    Load(R"({"type": "HealthComponent", "_healthValue": 0})");
    FAIL() << "loaded";
  } catch (const std::exception& error) {
    EXPECT_NE(std::string(error.what()).find("_healthValue"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("s0.json"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace mh
