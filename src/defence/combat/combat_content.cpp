/*
 * Ties the type names used in content to the shooting classes, so that content naming them can be
 * loaded.
 */
#include "defence/combat/combat_content.h"

#include "defence/combat/shooting_scene_components.h"
#include "defence/shooting/shooting_config.h"

namespace mh {

// ShootingConfig is registered as an asset, because shooting units refer to it; the rest are
// components that sit on scene objects.
void RegisterCombatContent(engine::content::ContentRegistry& registry) {
  registry.RegisterAsset<ShootingConfig>("ShootingConfig");
  registry.RegisterComponent<ShootingUnitComponent>("ShootingUnitComponent");
  registry.RegisterComponent<CanShootComponent>("CanShootComponent");
  registry.RegisterComponent<ProjectileComponent>("ProjectileComponent");
  registry.RegisterComponent<ProjectileVisualComponent>("ProjectileVisualComponent");
  registry.RegisterComponent<RotationObjectComponent>("RotationObjectComponent");
  registry.RegisterComponent<ShootingAnimationsEventTrigger>("ShootingAnimationsEventTrigger");
}

}  // namespace mh
