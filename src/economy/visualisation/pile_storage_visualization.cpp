/*
 * Assigns stored units to cells spread over several piles and closes the gaps that removed units
 * leave. AllocateStorageCell takes the lowest free cell or makes the next one,
 * DeallocateStorageCell gives a cell back, and UpdateStorage shifts units down afterwards. _cells
 * owns the cells; the free list, the allocated list and the map from a unit's GUID hold plain
 * pointers into it. A cell that changes hands must be updated in all the places that refer to it,
 * which is what MoveUnit does.
 */
#include "economy/visualisation/pile_storage_visualization.h"

#include <algorithm>
#include <string>

#include "economy/transfer/transfer_components.h"
#include "frame/views/scene_view.h"
#include "platform/content/field_reader.h"
#include "platform/ecs/world.h"
#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace mh {

void PileResourceStorageVisualizationComponent::ReadFields(engine::content::FieldReader& reader) {
  reader.ReferenceList("piles", piles);
  if (piles.empty()) reader.Fail("piles", "needs at least one pile base");
  reader.Float("itemsOnPileYOffset", itemsOnPileYOffset);
}

void PileResourceStorageVisualizationComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  Bind(entity, world);
}

void PileResourceStorageVisualizationComponent::Bind(engine::ecs::Entity entity, engine::ecs::World& world) {
  // GetOrAdd lets Bind run again on the same entity: the existing component is then pointed at
  // this object.
  ResourceStorageVisualization& visualization = world.GetOrAdd<ResourceStorageVisualization>(entity);
  visualization.Owner = this;
  visualization.StorageVisualization = this;
}

int PileResourceStorageVisualizationComponent::Priority(const PileStorageCell& cell) const {
  // With 3 piles, the cell at index 1 of pile 2 gets 2 + 1 * 3 = 5. Cells at one height take
  // consecutive numbers, so a whole layer sorts before the next.
  return cell.PileId + cell.IdxOnPile * static_cast<int>(piles.size());
}

void PileResourceStorageVisualizationComponent::SortByPriority(std::vector<PileStorageCell*>& cells) const {
  std::stable_sort(cells.begin(), cells.end(),
                   [this](const PileStorageCell* a, const PileStorageCell* b) { return Priority(*a) < Priority(*b); });
}

// Makes cells in priority order by stepping through the piles and then up one index: with 2 piles
// the names end in 0-0, 1-0, 0-1, 1-1.
PileStorageCell* PileResourceStorageVisualizationComponent::CreateCell() {
  engine::SceneObject* base = piles[static_cast<std::size_t>(_nextPileId)].Get();
  // Returns before the counters move, so the numbering gets no gap and the next call tries this
  // pile again.
  if (!base) {
    engine::log::Error(DebugName() + ": pile " + std::to_string(_nextPileId) + " has no base object");
    return nullptr;
  }
  engine::SceneObject& object = GetEngine().CreateObject("pileStorageCell" + std::to_string(_nextPileId) + "-" +
                                                         std::to_string(_nextIdxOnPile));
  engine::Transform& transform = object.GetTransform();
  transform.SetParent(&base->GetTransform(), false);
  // The offset runs along the world's up axis, so a tilted base still gets a vertical stack. With
  // an offset of 0.2, index 3 sits 0.6 above the base.
  transform.SetPosition(base->GetTransform().Position() +
                        engine::Vec3::Up() * (static_cast<float>(_nextIdxOnPile) * itemsOnPileYOffset));
  transform.SetLocalRotation(engine::Quat::Identity());

  auto cell = std::make_unique<PileStorageCell>();
  cell->PileId = _nextPileId;
  cell->IdxOnPile = _nextIdxOnPile;
  cell->StorageTransform = &object;
  // Holding cells by unique_ptr keeps their addresses fixed when _cells grows; the raw pointers in
  // the lists and the map depend on that.
  _cells.push_back(std::move(cell));
  if (++_nextPileId == static_cast<int>(piles.size())) {
    _nextPileId = 0;
    ++_nextIdxOnPile;
  }
  return _cells.back().get();
}

void PileResourceStorageVisualizationComponent::AllocateStorageCell(ResourceUnit& unit) {
  if (piles.empty()) return;
  PileStorageCell* cell = nullptr;
  // A new cell is made only when none is free, so gaps are refilled before the stack grows.
  if (_freeStorageCellsList.empty()) {
    cell = CreateCell();
    if (!cell) return;
  } else {
    // Cells are freed in any order, so the list is sorted at the moment the lowest one is needed.
    SortByPriority(_freeStorageCellsList);
    cell = _freeStorageCellsList.front();
    _freeStorageCellsList.erase(_freeStorageCellsList.begin());
  }
  cell->ResourceUnit = unit;
  // A unit without a scene transform still takes a cell; PlaceUnitIn then has no object to move
  // and returns.
  cell->UnitObject = unit.SceneTransform ? &unit.SceneTransform->Object() : nullptr;
  _allocatedCellsDict[unit.ResourceGUID] = cell;
  _allocatedCellsList.push_back(cell);
}

void PileResourceStorageVisualizationComponent::DeallocateStorageCell(int guid) {
  auto it = _allocatedCellsDict.find(guid);
  // An unknown GUID is ignored, which covers units that never got a cell.
  if (it == _allocatedCellsDict.end()) return;
  PileStorageCell* cell = it->second;
  _allocatedCellsDict.erase(it);
  std::erase(_allocatedCellsList, cell);
  // Only the contents are dropped; the cell and its scene object stay for reuse. The gap remains
  // until UpdateStorage runs.
  cell->ClearCell();
  _freeStorageCellsList.push_back(cell);
}

engine::Transform* PileResourceStorageVisualizationComponent::GetResourceStorageTransform(int guid) const {
  const PileStorageCell* cell = CellOf(guid);
  if (!cell) return nullptr;
  engine::SceneObject* object = cell->StorageTransform.Get();
  return object ? &object->GetTransform() : nullptr;
}

const PileStorageCell* PileResourceStorageVisualizationComponent::CellOf(int guid) const {
  auto it = _allocatedCellsDict.find(guid);
  return it == _allocatedCellsDict.end() ? nullptr : it->second;
}

void PileResourceStorageVisualizationComponent::PlaceUnitIn(const PileStorageCell& cell) {
  engine::SceneObject* unit = cell.UnitObject.Get();
  engine::SceneObject* target = cell.StorageTransform.Get();
  if (!unit || !target || unit->IsDestroyed()) return;
  // A unit still flying in keeps flying: its flight follows its cell and lands in the new one.
  const FoundEntity owner = FindEntityInParents(*unit);
  if (owner.world && owner.world->Has<FlyingToDestination>(owner.entity)) return;
  engine::Transform& transform = unit->GetTransform();
  transform.SetParent(&target->GetTransform(), true);
  transform.SetPosition(target->GetTransform().Position());
  transform.SetRotation(target->GetTransform().Rotation());
}

void PileResourceStorageVisualizationComponent::MoveUnit(PileStorageCell& from, PileStorageCell& to) {
  // Swapping serves both cases: if `to` was empty, `from` ends up empty, and otherwise the two
  // units trade places.
  std::swap(from.ResourceUnit, to.ResourceUnit);
  std::swap(from.UnitObject, to.UnitObject);
  PlaceUnitIn(to);
  // GetResourceStorageTransform finds cells through this map, so without the new entry it would
  // still return the old place.
  if (to.ResourceUnit) _allocatedCellsDict[to.ResourceUnit->ResourceGUID] = &to;
  std::erase(_freeStorageCellsList, &to);
  // `to` is already listed when it held a unit, and a second entry would make UpdateStorage count
  // it twice.
  if (std::find(_allocatedCellsList.begin(), _allocatedCellsList.end(), &to) == _allocatedCellsList.end())
    _allocatedCellsList.push_back(&to);
  if (from.ResourceUnit) {
    // `to` held a unit: it now sits in `from`, which stays allocated.
    PlaceUnitIn(from);
    _allocatedCellsDict[from.ResourceUnit->ResourceGUID] = &from;
    return;
  }
  from.ClearCell();
  std::erase(_allocatedCellsList, &from);
  _freeStorageCellsList.push_back(&from);
}

void PileResourceStorageVisualizationComponent::UpdateStorage() {
  // next[p] is the index the next unit of pile p should have. With units of pile 0 at indexes 0, 2
  // and 3, the first stays, the second moves to 1 and the third to 2.
  std::vector<int> next(piles.size(), 0);
  // Ascending priority visits each pile from the bottom up, which the counting in `next` relies
  // on.
  SortByPriority(_allocatedCellsList);
  // MoveUnit changes _allocatedCellsList, so the loop walks a copy. Cells filled during the loop
  // are not in it and so are not counted again.
  const std::vector<PileStorageCell*> walk = _allocatedCellsList;
  for (PileStorageCell* cell : walk) {
    const auto pile = static_cast<std::size_t>(cell->PileId);
    if (pile >= next.size()) continue;
    if (next[pile] < cell->IdxOnPile) {
      // The cell an earlier move left empty is already in the free list, so the unit above it can
      // take it in the same pass.
      auto free = std::find_if(_freeStorageCellsList.begin(), _freeStorageCellsList.end(), [&](PileStorageCell* c) {
        return c->PileId == cell->PileId && c->IdxOnPile == next[pile];
      });
      if (free != _freeStorageCellsList.end()) MoveUnit(*cell, **free);
    }
    ++next[pile];
  }
}

}  // namespace mh
