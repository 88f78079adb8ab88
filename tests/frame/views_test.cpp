/*
 * Builds a two-object template in a temporary asset folder, instantiates it through the engine and
 * checks how a ViewElement ties the object to an ECS entity, and how ending one side ends the
 * other. The fixture registers the components and writes the template; a test then spawns the
 * crate for an entity, deletes something, runs a frame and looks at what is left. The entities
 * live in a world the fixture owns beside the engine. MarkerView writes its authored value there,
 * so the value that remains tells which view component ran last.
 */
#include <gtest/gtest.h>

#include "composition/game_content.h"
#include "frame/views/scene_view.h"
#include "frame/views/view_element.h"
#include "platform/ecs/world.h"
#include "platform/scene/engine.h"
#include "support/temp_assets.h"

namespace mh::views_test {

using engine::ecs::Entity;

struct Marker {
  int value = 0;
};

// A view component that puts a Marker with its authored value on the entity.
class MarkerView : public ViewComponent {
 public:
  int value = 0;
  std::vector<int>* order = nullptr;
  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(Entity entity, engine::ecs::World& world, bool parentOnScene) override {
    // ASSERT_TRUE returns from this method when it fails, so a spawn without its parent on the
    // scene leaves no Marker behind.
    ASSERT_TRUE(parentOnScene);
    // Several view components share one entity, so the first creates the Marker and later ones
    // overwrite it: after values 1 and 3 the entity holds 3.
    world.GetOrAdd<Marker>(entity).value = value;
    if (order) order->push_back(value);
  }
};

}  // namespace mh::views_test

#include "platform/content/field_reader.h"

namespace mh::views_test {

void MarkerView::ReadFields(engine::content::FieldReader& reader) { reader.Int("value", value); }

class Views : public ::testing::Test {
 protected:
  Views() {
    RegisterGameContent(engine.Registry());
    engine.Registry().RegisterComponent<MarkerView>("MarkerView");
    // The list refers to one MarkerView on the crate and to the one on its child, so spawning the
    // crate has to reach into the lid as well.
    assets.Write("templates/crate.json", R"({"objects": [
      {"id": "crate", "components": [
        {"type": "MarkerView", "value": 1},
        {"type": "MarkerView", "value": 2},
        {"type": "ViewElement", "_components": [{"ref": "crate/MarkerView"}, {"ref": "lid/MarkerView"}]}]},
      {"id": "lid", "parent": "crate", "components": [{"type": "MarkerView", "value": 3}]}]})");
  }
  // The ViewElement sits on the template's first object, so front() is the one to spawn. The
  // reference is good only while the object lives; tests that end the object hold a Ref instead.
  engine::SceneObject& SpawnCrate(Entity entity) {
    auto& templ = engine.Assets().Load<engine::content::Template>("templates/crate.json");
    engine::SceneObject& crate = *engine.Instantiate(templ).front();
    crate.GetComponent<ViewElement>()->Spawn(entity, world);
    return crate;
  }
  void EndFrame() { engine.Frame(1.f / 60.f); }

  // The order of these members matters: the engine's initializer calls assets.Root(), so the
  // folder must exist first, and it is destroyed last.
  testsupport::TempAssets assets;
  engine::Engine engine{{assets.Root(), 1}};
  engine::ecs::World world;
};

TEST_F(Views, SpawnTiesEntityAndObjectAndRunsTheViewComponentsInListOrder) {
  Entity e = world.NewEntity();
  engine::SceneObject& crate = SpawnCrate(e);

  ASSERT_TRUE(world.Has<SceneView>(e));
  EXPECT_EQ(world.Get<SceneView>(e).SceneObject.Get(), &crate);
  EXPECT_EQ(world.Get<SceneView>(e).SceneTransform, &crate.GetTransform());
  ASSERT_NE(crate.GetComponent<EntityRef>(), nullptr);
  EXPECT_EQ(crate.GetComponent<EntityRef>()->Entity, e);
  EXPECT_EQ(world.Get<Marker>(e).value, 3) << "the listed components ran in order: crate's first, then the lid's";
  // Looked up before any frame runs, so the element has to be out of reach as soon as Spawn
  // returns.
  EXPECT_EQ(crate.GetComponent<ViewElement>(), nullptr) << "the element removes itself";
  EndFrame();
  EXPECT_EQ(crate.GetComponents<MarkerView>().size(), 2u) << "the view components stay";
}

TEST_F(Views, AllocateSpawnsACopyAndLeavesTheOriginal) {
  auto& templ = engine.Assets().Load<engine::content::Template>("templates/crate.json");
  engine::SceneObject& original = *engine.Instantiate(templ).front();
  Entity a = world.NewEntity(), b = world.NewEntity();
  original.GetComponent<ViewElement>()->Allocate(a, world);
  original.GetComponent<ViewElement>()->Allocate(b, world);
  engine::SceneObject* copyA = world.Get<SceneView>(a).SceneObject.Get();
  engine::SceneObject* copyB = world.Get<SceneView>(b).SceneObject.Get();
  ASSERT_NE(copyA, nullptr);
  ASSERT_NE(copyB, nullptr);
  EXPECT_NE(copyA, &original);
  EXPECT_NE(copyA, copyB);
  EXPECT_EQ(copyA->GetComponent<EntityRef>()->Entity, a);
  EXPECT_EQ(copyB->GetComponent<EntityRef>()->Entity, b);
  // The original keeps its element, which the second Allocate needed, and has no EntityRef because
  // it belongs to no entity.
  EXPECT_NE(original.GetComponent<ViewElement>(), nullptr);
  EXPECT_EQ(original.GetComponent<EntityRef>(), nullptr);
}

TEST_F(Views, DestroyingTheEntityDestroysItsObject) {
  Entity e = world.NewEntity();
  // A Ref can be asked after the frame whether its object still exists; a plain reference would
  // dangle by then.
  engine::Ref<engine::SceneObject> crate(&SpawnCrate(e));
  world.DelEntity(e);
  EndFrame();
  EXPECT_FALSE(crate);
}

TEST_F(Views, RemovingOnlyTheSceneViewDestroysTheObjectAndKeepsTheEntity) {
  Entity e = world.NewEntity();
  engine::Ref<engine::SceneObject> crate(&SpawnCrate(e));
  world.Del<SceneView>(e);
  EndFrame();
  EXPECT_FALSE(crate);
  EXPECT_TRUE(world.IsAlive(e));
  EXPECT_TRUE(world.Has<Marker>(e));
}

TEST_F(Views, AnObjectAlreadyGoneIsNotDestroyedTwice) {
  Entity e = world.NewEntity();
  engine::SceneObject& crate = SpawnCrate(e);
  // The SceneView still stands on the entity when its object goes, so the deletion below meets a
  // view whose object is gone. The crate reference must not be used from here on.
  engine.DestroyImmediate(crate);
  world.DelEntity(e);  // the view's object is gone: nothing to do
  EndFrame();
  EXPECT_FALSE(world.IsAlive(e));
}

TEST_F(Views, AnEmptyViewComponentEntryIsAnError) {
  assets.Write("templates/broken.json", R"({"objects": [
    {"id": "b", "components": [{"type": "ViewElement", "_components": [null]}]}]})");
  auto& templ = engine.Assets().Load<engine::content::Template>("templates/broken.json");
  engine::SceneObject& broken = *engine.Instantiate(templ).front();
  // Loading and instantiating accept the null entry; the error comes only when Spawn walks the
  // list.
  EXPECT_THROW(broken.GetComponent<ViewElement>()->Spawn(world.NewEntity(), world), std::runtime_error);
}

TEST_F(Views, FindEntityLooksAtTheObjectThenItsParents) {
  Entity e = world.NewEntity();
  engine::SceneObject& crate = SpawnCrate(e);
  engine::SceneObject& lid = crate.GetTransform().Children().at(0)->Object();
  // The EntityRef is on the crate, so starting from the lid the search has to climb one parent.
  FoundEntity found = FindEntityInParents(lid);
  EXPECT_EQ(found.entity, e);
  EXPECT_EQ(found.world, &world);
  EXPECT_TRUE(FindEntityInParents(engine.CreateObject("loose")).entity.IsNull());
}

}  // namespace mh::views_test
