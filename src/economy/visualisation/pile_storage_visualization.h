#pragma once
// The visible stack of a storage laid out in piles: a fixed set of base points, each growing
// upwards one cell at a time.
// - Cell priority = PileId + IdxOnPile * (number of piles); lower priorities fill first, so units
//   spread across the piles before they climb.
// - Cells are scene objects made lazily, named "pileStorageCell{pile}-{index}", and never
//   destroyed: freed cells are reused lowest priority first.
// - UpdateStorage slides units down into free cells of their own pile, so no pile has holes.
// - A storage needs at least one pile (checked at load); without piles units get no cell and fly
//   to the storage itself.
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "economy/resources/resource_storage.h"
#include "frame/views/view_element.h"
#include "platform/core/object.h"
#include "platform/scene/scene_fwd.h"

namespace mh {

struct PileStorageCell {
  int PileId = 0;
  int IdxOnPile = 0;
  engine::Ref<engine::SceneObject> StorageTransform;  // the cell's own object
  std::optional<mh::ResourceUnit> ResourceUnit;
  engine::Ref<engine::SceneObject> UnitObject;  // the object of the unit it holds

  void ClearCell() {
    ResourceUnit.reset();
    UnitObject = nullptr;
  }
};

class PileResourceStorageVisualizationComponent final : public ViewComponent, public IResourceStorageVisualization {
 public:
  std::vector<engine::Ref<engine::SceneObject>> piles;  // pile bases, in pile-id order
  float itemsOnPileYOffset = 0.f;

  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;
  // Binds the visualisation to an entity without a spawn (made by code, tests).
  void Bind(engine::ecs::Entity entity, engine::ecs::World& world);

  void AllocateStorageCell(ResourceUnit& unit) override;
  void DeallocateStorageCell(int guid) override;
  [[nodiscard]] engine::Transform* GetResourceStorageTransform(int guid) const override;
  void UpdateStorage() override;

  [[nodiscard]] int Priority(const PileStorageCell& cell) const;
  // The cell of a unit, or null.
  [[nodiscard]] const PileStorageCell* CellOf(int guid) const;
  [[nodiscard]] const std::vector<PileStorageCell*>& FreeCells() const { return _freeStorageCellsList; }
  [[nodiscard]] const std::vector<PileStorageCell*>& AllocatedCells() const { return _allocatedCellsList; }

 private:
  PileStorageCell* CreateCell();
  void SortByPriority(std::vector<PileStorageCell*>& cells) const;
  // Moves the unit of `from` into the free cell `to` (a unit already in `to` goes the other way).
  void MoveUnit(PileStorageCell& from, PileStorageCell& to);
  static void PlaceUnitIn(const PileStorageCell& cell);

  std::vector<std::unique_ptr<PileStorageCell>> _cells;  // every cell ever made
  std::vector<PileStorageCell*> _freeStorageCellsList;
  std::vector<PileStorageCell*> _allocatedCellsList;
  std::map<int, PileStorageCell*> _allocatedCellsDict;
  int _nextPileId = 0;
  int _nextIdxOnPile = 0;
};

}  // namespace mh
