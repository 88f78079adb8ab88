/*
 * Makes the turret components known to the content registry, each under a string key equal to its
 * class name.
 */
#include "defence/turrets/turrets_content.h"

#include "defence/turrets/turret_scene_components.h"

namespace mh {

void RegisterTurretsContent(engine::content::ContentRegistry& registry) {
  registry.RegisterComponent<TurretComponent>("TurretComponent");
  registry.RegisterComponent<TurretVisualComponent>("TurretVisualComponent");
  registry.RegisterComponent<TurretLevelDataUI>("TurretLevelDataUI");
}

}  // namespace mh
