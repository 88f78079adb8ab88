/*
 * Links the player's scene objects to its entity: initialisation puts the light component and the
 * start position on the entity, and systems then drive the light through SetMaskDiameter.
 */
#include "defence/player/player_scene_components.h"

#include "defence/config/game_config.h"
#include "platform/content/field_reader.h"
#include "platform/content/range_checks.h"
#include "platform/ecs/world.h"
#include "platform/render/light.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace mh {

void PlayerLightComponent::ReadFields(engine::content::FieldReader& reader) {
  reader.Reference("_maskTransform", _maskTransform);
  reader.Reference("_gameConfig", _gameConfig);
  engine::content::checks::ReadNonNegative(reader, "_lightRangeRatio", _lightRangeRatio);
  if (!_gameConfig) reader.Fail("_gameConfig", "must name the game configuration");
}

void PlayerLightComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  world.GetOrAdd<PlayerLight>(entity).Component = this;
  if (_gameConfig) SetMaskDiameter(_gameConfig->LightDiameter);
}

// Stores the diameter before looking for the disc, so CurrentLightDiameter is right even without
// one. A diameter of 8 with a ratio of 0.75 gives each Light on the disc a range of 6.
void PlayerLightComponent::SetMaskDiameter(float diameter) {
  _diameter = diameter;
  if (!_maskTransform) return;
  _maskTransform->GetTransform().SetLocalScale({diameter, diameter, diameter});
  for (auto* light : _maskTransform->GetComponents<engine::render::Light>()) light->range = diameter * _lightRangeRatio;
}

// Copies the position once, so moving this object later does not move the start position.
void SpawnPositionComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  world.GetOrAdd<SpawnPosition>(entity).Position = GetTransform().Position();
}

}  // namespace mh
