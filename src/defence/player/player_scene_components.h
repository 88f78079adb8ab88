#pragma once
// The player's scene side: its light (a lit disc whose uniform scale is the diameter, with an
// optional Light on it whose reach follows the disc) and its start position.
#include "defence/player/player_components.h"
#include "frame/views/view_element.h"
#include "platform/core/object.h"

namespace engine {
class SceneObject;
}

namespace mh {

class GameConfig;

class PlayerLightComponent : public ViewComponent {
 public:
  void ReadFields(engine::content::FieldReader& reader) override;
  // Adds PlayerLight and shows the full light.
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;

  void SetMaskDiameter(float diameter);
  [[nodiscard]] float CurrentLightDiameter() const { return _diameter; }

  engine::Ref<engine::SceneObject> _maskTransform;
  engine::Ref<GameConfig> _gameConfig;
  // The Light's reach as a share of the disc's diameter.
  float _lightRangeRatio = 0.75f;

 private:
  float _diameter = 0;
};

class SpawnPositionComponent : public ViewComponent {
 public:
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;
};

}  // namespace mh
