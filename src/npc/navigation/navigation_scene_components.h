#pragma once
// Scene components of walking characters and their targets.
// - NavigationComponent configures its object's agent from a NavigationConfig (stopping
//   distance, speed = the top speed, acceleration) and puts Navigation on the entity.
// - MovementTargetsForNPCComponent puts the stand points of a target on its entity.
// - NavMeshBaker builds its walkable surface when its object wakes (it has no entity).
#include "frame/views/view_element.h"
#include "platform/core/object.h"

namespace engine::navigation {
class NavMeshAgent;
class NavMeshSurface;
}  // namespace engine::navigation

namespace mh {

class NavigationConfig;

class NavigationComponent : public ViewComponent {
 public:
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;
  void ReadFields(engine::content::FieldReader& reader) override;

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::navigation::NavMeshAgent> agent;
  engine::Ref<NavigationConfig> navigationConfig;
};

class MovementTargetsForNPCComponent : public ViewComponent {
 public:
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;
  void ReadFields(engine::content::FieldReader& reader) override;

 private:
  engine::Ref<engine::SceneObject> clientTargetTransform;
  engine::Ref<engine::SceneObject> carrierTargetTransform;
};

class NavMeshBaker : public engine::Component {
 public:
  void ReadFields(engine::content::FieldReader& reader) override;

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::navigation::NavMeshSurface> navMesh;
};

}  // namespace mh
