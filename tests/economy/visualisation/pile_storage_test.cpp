// Piles of cells: the order cells are made and reused in, and compaction after losses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/visualisation/pile_storage_visualization.h"
#include "platform/ecs/world.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "support/temp_assets.h"

namespace mh::pile_storage_test {

// Puts units on a shelf of three piles and checks which cell each one gets, reading the pile and
// the height from the cell's name. Arrive allocates a cell, DeallocateStorageCell frees one, and
// UpdateStorage closes the gaps by moving units down. Between a loss and UpdateStorage the freed
// cell keeps its place and can be taken by a new arrival, so the order of these calls decides the
// result.
class Piles : public ::testing::Test {
 protected:
  Piles() {
    engine::SceneObject& shelf = engine.CreateObject("Shelf");
    // The shelf stands away from the origin so that world and local positions differ: the second
    // pile, at local x 1, appears at 11.
    shelf.GetTransform().SetPosition({10, 0, 0});
    visualization = &shelf.AddComponent<PileResourceStorageVisualizationComponent>();
    for (int i = 0; i < 3; ++i) {
      engine::SceneObject& base = engine.CreateObject("Base" + std::to_string(i));
      // With false the base keeps its local position instead of its world position; the line below
      // then places it relative to the shelf.
      base.GetTransform().SetParent(&shelf.GetTransform(), false);
      base.GetTransform().SetLocalPosition({static_cast<float>(i), 0, 0});
      visualization->piles.emplace_back(&base);
    }
    visualization->itemsOnPileYOffset = 0.25f;
    // The piles and the offset are filled in before the component is bound to its entity.
    visualization->Bind(world.NewEntity(), world);
  }

  // A unit with a scene object, as spawned units have.
  ResourceUnit Arrive(int guid) {
    engine::SceneObject& object = engine.CreateObject("Unit" + std::to_string(guid));
    ResourceUnit unit;
    unit.ResourceGUID = guid;
    unit.ResourceAmount = 1;
    // Through this transform the visualization can put the unit's own object under its cell, which
    // the compaction test checks.
    unit.SceneTransform = &object.GetTransform();
    // Units are stored in order of arrival, so with ids counted from 1 the unit with id 5 is at
    // index 4.
    units.push_back(&object);
    visualization->AllocateStorageCell(unit);
    return unit;
  }
  // Use this for stored units only: the lookup gives null for an unknown id, and the result is
  // dereferenced at once.
  std::string CellName(int guid) { return visualization->GetResourceStorageTransform(guid)->Object().Name(); }

  testsupport::TempAssets assets;
  engine::Engine engine{{assets.Root(), 1}};
  engine::ecs::World world;
  PileResourceStorageVisualizationComponent* visualization = nullptr;
  std::vector<engine::SceneObject*> units;
};

// Three units fill the bottom of piles 0, 1 and 2, and the fourth and fifth start the second layer
// on piles 0 and 1. The fifth is therefore at x 10 + 1 and one offset of 0.25 up.
TEST_F(Piles, CellsFillAcrossThePilesBeforeTheyClimb) {
  for (int guid = 1; guid <= 5; ++guid) Arrive(guid);
  const char* expected[] = {"pileStorageCell0-0", "pileStorageCell1-0", "pileStorageCell2-0", "pileStorageCell0-1",
                            "pileStorageCell1-1"};
  for (int guid = 1; guid <= 5; ++guid) EXPECT_EQ(CellName(guid), expected[guid - 1]);
  const engine::Transform* cell = visualization->GetResourceStorageTransform(5);
  EXPECT_EQ(cell->Parent()->Object().Name(), "Base1");
  EXPECT_FLOAT_EQ(cell->Position().x, 11.f);
  EXPECT_FLOAT_EQ(cell->Position().y, 0.25f);
  EXPECT_EQ(visualization->GetResourceStorageTransform(99), nullptr);
}

// Unit 2 leaves the bottom of pile 1, and unit 5 drops from above into the hole. The free cell is
// then the top one, (1,1), and the next arrival reuses it instead of opening a new cell on pile 2.
TEST_F(Piles, ALossSlidesTheUnitAboveDownAndTheNextArrivalTakesTheTopCell) {
  for (int guid = 1; guid <= 5; ++guid) Arrive(guid);
  visualization->DeallocateStorageCell(2);  // the unit in (1,0) leaves
  visualization->UpdateStorage();
  EXPECT_EQ(CellName(5), "pileStorageCell1-0");
  // The unit itself moved into its new cell.
  engine::Transform& unit = units[4]->GetTransform();
  EXPECT_EQ(unit.Parent()->Object().Name(), "pileStorageCell1-0");
  EXPECT_FLOAT_EQ(unit.Position().y, 0.f);
  ASSERT_EQ(visualization->FreeCells().size(), 1u);
  EXPECT_EQ(visualization->FreeCells().front()->PileId, 1);
  EXPECT_EQ(visualization->FreeCells().front()->IdxOnPile, 1);
  Arrive(6);
  EXPECT_EQ(CellName(6), "pileStorageCell1-1");
  EXPECT_TRUE(visualization->FreeCells().empty());
}

// Cell (0,1) is freed first and (0,0) second, yet the arrival gets (0,0), so height decides and
// not the order of the losses. Five units less two, plus one, leave four allocated cells.
TEST_F(Piles, AnArrivalInTheFrameOfALossReusesTheLowestFreeCell) {
  for (int guid = 1; guid <= 5; ++guid) Arrive(guid);
  visualization->DeallocateStorageCell(4);  // (0,1)
  visualization->DeallocateStorageCell(1);  // (0,0)
  Arrive(6);
  EXPECT_EQ(CellName(6), "pileStorageCell0-0");
  visualization->UpdateStorage();
  // Nothing stands above a hole: the free cell is the top of pile 0.
  ASSERT_EQ(visualization->FreeCells().size(), 1u);
  EXPECT_EQ(visualization->FreeCells().front()->IdxOnPile, 1);
  EXPECT_EQ(visualization->AllocatedCells().size(), 4u);
}

// An unknown id must not free another unit's cell or add a free one.
TEST_F(Piles, DeallocatingAnUnknownUnitChangesNothing) {
  Arrive(1);
  visualization->DeallocateStorageCell(42);
  EXPECT_EQ(visualization->AllocatedCells().size(), 1u);
  EXPECT_TRUE(visualization->FreeCells().empty());
}

}  // namespace mh::pile_storage_test
