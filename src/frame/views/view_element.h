#pragma once
// Scene objects that become entities. A ViewElement lists the view components of its object;
// spawning it against an entity gives the entity a SceneView of the object, puts an EntityRef on
// the object, lets every view component put its data on the entity (in list order), and then
// removes the ViewElement itself. Allocate spawns a fresh copy of the element's object instead.
#include <vector>

#include "platform/ecs/world.h"
#include "platform/scene/component.h"

namespace mh {

class ViewComponent : public engine::Component {
 public:
  // Puts this component's data on the entity; `parentOnScene` is true when called by a spawn.
  virtual void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) = 0;
};

class IUViewElement {
 public:
  virtual ~IUViewElement() = default;
  virtual void Allocate(engine::ecs::Entity entity, engine::ecs::World& world) = 0;
};

class ViewElement : public engine::Component, public IUViewElement {
 public:
  void ReadFields(engine::content::FieldReader& reader) override;

  // Copies this element's scene object and spawns the copy's element on the entity.
  void Allocate(engine::ecs::Entity entity, engine::ecs::World& world) override;
  virtual void OnSpawn(engine::ecs::Entity entity, engine::ecs::World& world);
  void Spawn(engine::ecs::Entity entity, engine::ecs::World& world);

  [[nodiscard]] const std::vector<engine::Ref<ViewComponent>>& Components() const { return _components; }
  void AddViewComponent(ViewComponent& component) { _components.emplace_back(&component); }

 private:
  std::vector<engine::Ref<ViewComponent>> _components;
};

}  // namespace mh
