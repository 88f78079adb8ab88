/*
 * Keeps clients in the order they were added and turns a client's index into a spot to stand on.
 * No place is stored: each query searches the vector, so removing someone shifts those behind on
 * their next lookup. EntityInit hooks the component to its entity's WaitingLine, which gives ECS
 * code a way to reach it.
 */
#include "npc/navigation/waiting_line_component.h"

#include <algorithm>

#include "npc/navigation/navigation_components.h"
#include "platform/content/field_reader.h"
#include "platform/ecs/world.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace mh {

void WaitingLineComponent::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("lineStartAndStandDirection", lineStartAndStandDirection);
  reader.Reference("linePeopleLookDirection", linePeopleLookDirection);
  reader.Float("linePeopleOffset", linePeopleOffset);
}

void WaitingLineComponent::SetTransforms(engine::SceneObject* start, engine::SceneObject* look) {
  lineStartAndStandDirection = start;
  linePeopleLookDirection = look;
}

void WaitingLineComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  // GetOrAdd reuses a WaitingLine already on the entity, and its Line is overwritten: the last
  // component initialised there wins.
  world.GetOrAdd<WaitingLine>(entity).Line = this;
}

void WaitingLineComponent::AddToLine(engine::ecs::Entity client) {
  if (!Has(client)) _linePeople.push_back(client);
}

bool WaitingLineComponent::Has(engine::ecs::Entity client) const {
  return std::find(_linePeople.begin(), _linePeople.end(), client) != _linePeople.end();
}

void WaitingLineComponent::Remove(engine::ecs::Entity client) {
  auto it = std::find(_linePeople.begin(), _linePeople.end(), client);
  // Erasing in place, not swapping with the last, keeps the order of those behind.
  if (it != _linePeople.end()) _linePeople.erase(it);
}

int WaitingLineComponent::GetIndexInLine(engine::ecs::Entity client) const {
  auto it = std::find(_linePeople.begin(), _linePeople.end(), client);
  return it == _linePeople.end() ? -1 : static_cast<int>(it - _linePeople.begin());
}

engine::Vec3 WaitingLineComponent::GetPositionInLine(engine::ecs::Entity client) const {
  const int index = GetIndexInLine(client);
  const engine::SceneObject* start = lineStartAndStandDirection.Get();
  // A missing start reference falls back in the same way as a client outside the line.
  if (index < 0 || !start) return GetTransform().Position();
  const engine::Transform& t = start->GetTransform();
  // With an offset of 1.5, index 2 stands 3 units from the start.
  return t.Position() + t.Forward() * (linePeopleOffset * static_cast<float>(index));
}

engine::Vec3 WaitingLineComponent::GetTargetRotation() const {
  const engine::SceneObject* look = linePeopleLookDirection.Get();
  return look ? look->GetTransform().Forward() : GetTransform().Forward();
}

}  // namespace mh
