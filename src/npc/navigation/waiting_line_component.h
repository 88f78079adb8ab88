#pragma once
// WaitingLineComponent: a queue of clients in front of a target. Place 0 stands at the line
// start; each next place is `linePeopleOffset` further along the start's forward axis. Every
// operation accepts an entity that is not in the line (no-op, -1, or the line's own position).
#include <vector>

#include "frame/views/view_element.h"
#include "platform/core/object.h"
#include "platform/ecs/entity.h"
#include "platform/math/vec.h"

namespace mh {

class WaitingLineComponent : public ViewComponent {
 public:
  float linePeopleOffset = 1;

  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;
  void ReadFields(engine::content::FieldReader& reader) override;

  // Appends the client unless it is already in the line.
  void AddToLine(engine::ecs::Entity client);
  [[nodiscard]] bool Has(engine::ecs::Entity client) const;
  // Later people move up one place.
  void Remove(engine::ecs::Entity client);
  [[nodiscard]] int GetIndexInLine(engine::ecs::Entity client) const;
  [[nodiscard]] engine::Vec3 GetPositionInLine(engine::ecs::Entity client) const;
  // The direction people in the line face (a vector, not an angle).
  [[nodiscard]] engine::Vec3 GetTargetRotation() const;
  [[nodiscard]] int Size() const { return static_cast<int>(_linePeople.size()); }

  void SetTransforms(engine::SceneObject* lineStartAndStandDirection, engine::SceneObject* linePeopleLookDirection);

 private:
  engine::Ref<engine::SceneObject> lineStartAndStandDirection;
  engine::Ref<engine::SceneObject> linePeopleLookDirection;
  std::vector<engine::ecs::Entity> _linePeople;
};

}  // namespace mh
